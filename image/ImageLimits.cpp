/*
 * Turns a largest texture side into decoding limits, and words the refusal of a picture that
 * passes them.
 */
#include "image/ImageLimits.h"

#include <algorithm>

#include "image/DecodedImage.h"

TImageLimits ImageLimitsForSide(int64_t MaxSide) {
  TImageLimits Limits;
  const uint64_t Side = MaxSide > 0 ? uint64_t(MaxSide) : FixedMaxTextureSide;
  Limits.MaxSide = static_cast<uint32_t>(std::min<uint64_t>(Side, MaxTextureSide));
  // A side of 2048 allows 4194304 pixels; from 4096 up, MaxDecodedPixels is the bound that holds.
  Limits.MaxPixels = std::min<uint64_t>(MaxDecodedPixels, uint64_t(Limits.MaxSide) * Limits.MaxSide);
  return Limits;
}

std::string PictureBeyondLimits(uint64_t Width, uint64_t Height, const TImageLimits& Limits) {
  const std::string Picture = "the picture is " + std::to_string(Width) + "x" + std::to_string(Height) + " pixels";
  if (Width > Limits.MaxSide || Height > Limits.MaxSide)
    return Picture + ", wider or taller than the largest texture side of " + std::to_string(Limits.MaxSide) +
           " pixels";
  // Both sides are within the 32-bit MaxSide here, so the product cannot overflow 64 bits.
  if (Width * Height > Limits.MaxPixels)
    return Picture + ", more than the " + std::to_string(Limits.MaxPixels) + " pixels a texture may hold";
  return std::string();
}
