// The scene's budget for pictures: a picture larger than the scene ever shows is halved at
// load until it fits (platform/PictureScaling.h), with a note naming it, so that no data
// folder of legal files takes more memory than the scene can use.
#pragma once

#include <string>

#include "image/DecodedImage.h"

// Halves Image (packed rows) until it fits the budget, noting it under FileName; nothing for
// a picture that fits.
void FitPictureToScene(const std::string& FileName, TDecodedImage& Image);
