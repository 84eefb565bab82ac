// What an image reader delivers, ready for `CreateTexture`: 8 bits a channel, 3 channels
// (red, green, blue) or 4 (red, green, blue, alpha), rows bottom-up (the first row in
// memory is the picture's bottom row) and packed back to back, Width * Channels bytes each,
// with no row padding. The upload reads them with an unpack alignment of 1.
#pragma once

#include <cstdint>
#include <vector>

// The upload takes 16-bit sides; readers refuse anything larger rather than truncate it.
constexpr uint32_t MaxTextureSide = 65535;

struct TDecodedImage {
  uint16_t Width = 0;
  uint16_t Height = 0;
  int Channels = 3;
  std::vector<uint8_t> Pixels;
};
