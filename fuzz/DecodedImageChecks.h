// What every image reader promises about a picture it delivers.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "image/DecodedImage.h"

inline void CheckDecodedImage(const TDecodedImage& Image) {
  FUZZ_CHECK(Image.Width > 0 && Image.Height > 0);
  FUZZ_CHECK(Image.Channels == 3 || Image.Channels == 4);
  FUZZ_CHECK(Image.Pixels.size() == size_t(Image.Width) * Image.Height * size_t(Image.Channels));
}
