/*
 * Squares each channel difference, averages the squares and puts the mean on a decibel scale.
 */
#include "tests/support/ImageCompare.h"

#include <cmath>
#include <limits>
#include <stdexcept>

double Psnr(const TRgbImage& A, const TRgbImage& B) {
  if (A.Width != B.Width || A.Height != B.Height || A.Pixels.size() != B.Pixels.size() ||
      A.Pixels.empty())
    throw std::invalid_argument("the images differ in size or are empty");
  double Sum = 0;
  for (size_t I = 0; I < A.Pixels.size(); ++I) {
    const double D = double(A.Pixels[I]) - double(B.Pixels[I]);
    Sum += D * D;
  }
  const double Mse = Sum / double(A.Pixels.size());
  if (Mse == 0) return std::numeric_limits<double>::infinity();
  // A difference of 1 in every channel gives a mean of 1 and about 48.13 dB.
  return 10.0 * std::log10(255.0 * 255.0 / Mse);
}
