// Comparing pictures: the peak signal-to-noise ratio of two RGB images of one size, as
// video codecs are judged.
#pragma once

#include "platform/Screenshot.h"

// 10 log10(255^2 / mean squared error) over every channel of every pixel, in dB; infinity
// for equal images. Throws std::invalid_argument when the sizes differ.
double Psnr(const TRgbImage& A, const TRgbImage& B);
