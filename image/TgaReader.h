// Truevision TGA files, bytes in, pixels out (no GL, no files): the reading half of
// `LoadTGATexture`.
//
// Loaded: true-colour files, uncompressed (image type 2) or run-length encoded (type 10),
// 24 bits a pixel (RGB) or 32 (RGBA), without a colour map. The image-ID field is skipped;
// both origin bits of the descriptor are honoured, so the picture always comes out upright
// and unmirrored; bytes after the pixel data (the TGA 2.0 extension area and footer) are
// ignored. Refused: other image types, colour maps, other depths, sides of 0, pictures beyond
// the limits of image/ImageLimits.h, and pixel data that is cut short or whose last
// run-length packet runs past the picture's end.
#pragma once

#include <cstddef>
#include <cstdint>

#include <string>

#include "image/DecodedImage.h"
#include "image/ImageLimits.h"

enum class TTgaFailure {
  None,
  ShortHeader,    // fewer than the 18 header bytes
  NotTrueColour,  // image type neither 2 nor 10
  ColourMapped,   // colour-map type not 0
  BadDepth,       // neither 24 nor 32 bits a pixel
  ShortData,      // no pixels (a side of 0), or the image-ID field or pixel data cut short or overrunning
  TooLarge,       // a picture beyond the limits: see Reason
};

struct TTgaResult {
  TTgaFailure Failure = TTgaFailure::None;
  std::string Reason;    // for TooLarge: the limit the picture passes
  TDecodedImage Image;   // 3 channels for 24-bit files, 4 for 32-bit, when Failure is None
};

constexpr size_t TgaHeaderSize = 18;

TTgaResult DecodeTga(const uint8_t* Data, size_t Size, const TImageLimits& Limits = TImageLimits());
