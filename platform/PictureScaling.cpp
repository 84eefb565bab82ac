#include "platform/PictureScaling.h"

#include <algorithm>
#include <cstdio>

int HalvingsToFit(int Width, int Height) {
  int Halvings = 0;
  while (Width > SceneTextureSide || Height > SceneTextureSide) {
    Width = std::max(1, Width / 2);
    Height = std::max(1, Height / 2);
    ++Halvings;
  }
  return Halvings;
}

void HalvePicture(uint8_t* Pixels, int& Width, int& Height, size_t RowStride, int Channels) {
  const int NewWidth = std::max(1, Width / 2), NewHeight = std::max(1, Height / 2);
  // A side of 1 stays 1: its one row or column counts twice.
  const size_t NextColumn = Width > 1 ? size_t(Channels) : 0;
  const size_t NextRow = Height > 1 ? RowStride : 0;
  // Each target byte lies at or before the first source byte of its block, and blocks are
  // visited in order, so no source byte is overwritten before it is read.
  uint8_t* Target = Pixels;
  for (int Y = 0; Y < NewHeight; ++Y) {
    const uint8_t* Row = Pixels + size_t(2 * Y) * NextRow;
    for (int X = 0; X < NewWidth; ++X) {
      const uint8_t* Block = Row + size_t(2 * X) * NextColumn;
      for (int C = 0; C < Channels; ++C) {
        const unsigned Sum = Block[C] + Block[C + NextColumn] + Block[C + NextRow] + Block[C + NextRow + NextColumn];
        *Target++ = static_cast<uint8_t>((Sum + 2) / 4);
      }
    }
  }
  Width = NewWidth;
  Height = NewHeight;
}

void NotePictureScaled(const std::string& Name, int Width, int Height, int NewWidth, int NewHeight) {
  std::fprintf(stderr, "orrery: \"%s\" is %d x %d pixels, more than the scene shows: scaled down to %d x %d at load\n",
               Name.c_str(), Width, Height, NewWidth, NewHeight);
}
