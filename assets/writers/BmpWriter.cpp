/*
 * Builds a 24-bit BMP in memory and then hands the bytes to the shared file writer. The header
 * goes into a buffer sized for the whole file, then the rows are copied behind it from bottom to
 * top, red and blue swapped. Nothing touches the disk until encoding has succeeded, so a rejected
 * size leaves an existing file alone.
 */
#include "assets/writers/BmpWriter.h"

#include <stdexcept>

#include "assets/writers/LittleEndian.h"
#include "assets/writers/WriteFile.h"
#include "platform/RedBlueSwap.h"

std::vector<uint8_t> EncodeBmp24(int Width, int Height, const uint8_t* RgbTopDown) {
  if (Width < 1 || Height < 1) throw std::invalid_argument("EncodeBmp24: empty picture");
  // Rounds a row up to a multiple of 4: width 5 gives 15 bytes, stored as 16.
  const uint64_t Stride = (uint64_t(Width) * 3 + 3) / 4 * 4;
  const uint64_t BlockSize = Stride * uint64_t(Height);
  if (54 + BlockSize > 0x7FFFFFFF) throw std::invalid_argument("EncodeBmp24: picture too large");

  // The zero fill supplies the row padding and the reserved header fields, which are not written
  // later.
  std::vector<uint8_t> Out(54 + BlockSize, 0);
  Out[0] = 'B';
  Out[1] = 'M';
  PutLittle32(Out, 2, static_cast<uint32_t>(Out.size()));
  PutLittle32(Out, 10, 54);                 // pixel data offset
  PutLittle32(Out, 14, 40);                 // info header size
  PutLittle32(Out, 18, static_cast<uint32_t>(Width));
  PutLittle32(Out, 22, static_cast<uint32_t>(Height));  // positive: rows bottom-up
  PutLittle16(Out, 26, 1);                  // planes
  PutLittle16(Out, 28, 24);                 // bits per pixel
  PutLittle32(Out, 30, 0);                  // no compression
  PutLittle32(Out, 34, static_cast<uint32_t>(BlockSize));
  PutLittle32(Out, 38, 2835);               // 72 dots per inch, both ways
  PutLittle32(Out, 42, 2835);

  for (int Row = 0; Row < Height; ++Row) {
    // File row 0 is the picture's bottom row.
    const uint8_t* Source = RgbTopDown + size_t(Height - 1 - Row) * size_t(Width) * 3;
    CopySwappingRedBlue<3>(Source, Out.data() + 54 + size_t(Row) * Stride, size_t(Width));
  }
  return Out;
}

void WriteBmp24File(const std::string& Path, int Width, int Height, const uint8_t* RgbTopDown) {
  WriteBytesToFile(Path, EncodeBmp24(Width, Height, RgbTopDown));
}
