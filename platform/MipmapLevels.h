// The next smaller level of a mipmap chain, made on the CPU from packed 8-bit pixels.
#pragma once

#include <cstdint>
#include <vector>

struct TLevelSize {
  int Width = 0, Height = 0;
};

// Halves a picture of Size (Channels bytes a pixel: 1, 3 or 4; rows packed back to back, sides powers
// of two) by averaging each 2 x 2 block, rounded to nearest; a side already 1 stays 1 and the
// blocks become 2 x 1 or 1 x 2. The result goes to Level (resized); returns its size.
TLevelSize HalveBoxFiltered(const uint8_t* Pixels, TLevelSize Size, int Channels,
                            std::vector<uint8_t>& Level);
