// Reading the back buffer back and writing it as a PNG or a JPEG (the --screenshot option
// and tests), through platform/OutputFile.h: never half a file under the asked name.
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

// True when FileName ends in a picture type WritePicture writes: ".png", ".jpg" or ".jpeg",
// in any case.
bool IsPictureFileName(const std::string& FileName);
// ".png, .jpg or .jpeg", for messages.
std::string PictureFileTypes();
// A PNG or a JPEG (quality 95, colour at full size), as FileName's ending says (PNG for
// any other name). Throws EOrreryError naming the file when it cannot be written.
void WritePicture(const std::string& FileName, const TRgbImage& Image);
// A PNG, whatever the name. Throws EOrreryError naming the file when it cannot be written.
void WritePng(const std::string& FileName, const TRgbImage& Image);
// Any 8-bit PNG, returned as RGB (alpha dropped). Throws EOrreryError naming the file.
TRgbImage ReadPng(const std::string& FileName);
