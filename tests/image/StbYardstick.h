// Debian's stb_image as an independent decoder: the tests compare what our readers deliver
// with what it reads from the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TYardstickImage {
  bool Loaded = false;
  int Width = 0;
  int Height = 0;
  int Channels = 0;               // as stored in the file: 1 grey, 2 grey+alpha, 3, 4
  std::vector<uint8_t> Pixels;    // Width * Height * 4 bytes, RGBA, rows TOP-DOWN
  std::string Failure;            // stb's reason when not loaded
};

TYardstickImage DecodeWithStb(const std::vector<uint8_t>& Bytes);
