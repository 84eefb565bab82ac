// Windows bitmaps, bytes in, pixels out (no GL, no files): how `LoadPicture` reads a ".bmp".
//
// Loaded: uncompressed 24-bit and 32-bit files (the fourth byte ignored), 32-bit files whose
// bit fields are 8 bits a channel (with an alpha field: RGBA), and 1-, 4- and 8-bit files
// with a colour table; any info header of 40 bytes or more; rows bottom-up or top-down; rows
// padded to 4 bytes as the format stores them. The pixel data is taken at the file header's
// offset, or right after the headers and the colour table when that offset points inside
// them; the planes field is not read. Refused with a reason: everything else (run-length and
// embedded JPEG/PNG compression, 16- and 64-bit pixels, other bit fields, OS/2 headers),
// sides of 0 or above 65535, and files shorter than their headers, their colour table or
// their pixel rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textures/DecodedImage.h"
#include "textures/ImageLimits.h"

enum class TBmpFailure {
  None,
  Unsupported,    // outside the kinds above, or cut inside its headers: see Reason
  ShortPalette,   // the colour table runs past the end of the file
  ShortPixels,    // the pixel rows run past the end of the file
};

struct TBmpResult {
  TBmpFailure Failure = TBmpFailure::None;
  std::string Reason;     // for Unsupported: what is wrong, in a few words
  TDecodedImage Image;    // 3 channels (4 with an alpha field), when Failure is None
};

// Pictures beyond Limits are refused as Unsupported, the reason naming the limit.
TBmpResult DecodeBmp(const uint8_t* Data, size_t Size, const TImageLimits& Limits = TImageLimits());
