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
//
// The room's images (TBmpKinds::Room) take more kinds besides, every kind the room has always
// read: OS/2's 12-byte headers (colour tables of 3-byte entries), 2-bit files with a colour
// table, 15- and 16-bit files (5 bits a channel, or bit fields), bit fields of 1 to 8
// adjacent bits a channel at 16 and 32 bits (a field of fewer than 8 bits is scaled to 255
// and rounded down; any alpha field is not read), 24-bit bit fields (either byte order, told
// by the red mask), and run-length compressed files (8-bit RLE8, 4-bit RLE4; a run-length
// picture of more than MaxDecodedPixels pixels is refused). They read a long header's fields
// even when the file cuts off the rest of it; a colour table has at most 256 entries, and
// those the file cuts off are white. Their pictures are always 3 channels, and are held to
// Limits as the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/DecodedImage.h"
#include "image/ImageLimits.h"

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

// Which files a caller takes: the texture reader's kinds, or the room's (see above).
enum class TBmpKinds { Textures, Room };

// Pictures beyond Limits are refused as Unsupported, the reason naming the limit.
TBmpResult DecodeBmp(const uint8_t* Data, size_t Size, const TImageLimits& Limits = TImageLimits(),
                     TBmpKinds Kinds = TBmpKinds::Textures);
