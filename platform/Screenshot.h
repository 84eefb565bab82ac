// Reading the back buffer back and writing it as a PNG (the --screenshot option and tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TRgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // Height rows, top row first, red, green, blue, packed
};

// The lower-left Width x Height pixels of the current context's read buffer (the back
// buffer of a double-buffered drawable), turned top row first.
TRgbImage ReadBackBuffer(int Width, int Height);

// Throws EOrreryError naming the file when it cannot be written.
void WritePng(const std::string& FileName, const TRgbImage& Image);
// Any 8-bit PNG, returned as RGB (alpha dropped). Throws EOrreryError naming the file.
TRgbImage ReadPng(const std::string& FileName);
