// The bitmap decoder of the room images: a BMP file becomes 24-bit pixel rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TBitmap24 {
  int Width = 0;
  int Height = 0;
  size_t RowStride = 0;         // bytes from one row to the next (at least 3 * Width)
  std::vector<uint8_t> Pixels;  // Height rows, top row first, each pixel blue, green, red
};

// Decodes any BMP that SDL_LoadBMP reads and converts it to 24 bits a pixel.
// Throws EOrreryError naming the file and the reason when it cannot: among them a name that
// is not a regular file (a FIFO is never waited on) and a file larger than
// MaxPictureFileBytes (platform/FileBytes.h).
// A picture with a side above SceneTextureSide comes out halved to fit, with a note
// (platform/PictureScaling.h).
TBitmap24 DecodeBitmap24(const std::string& FileName);
// The same from bytes in memory; Name is used in the error text.
TBitmap24 DecodeBitmap24FromMemory(const void* Data, size_t Size, const std::string& Name);
