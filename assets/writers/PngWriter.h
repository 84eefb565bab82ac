// PNG files, 8 bits a channel, RGB or RGBA: the program's icons.
//
// Pixel order: red, green, blue (and alpha when Channels is 4), rows packed back to back,
// the first row being the picture's top row. The file carries no time or other chunk that
// changes between runs: same input, same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Channels is 3 or 4. Throws std::invalid_argument for other channel counts or sides outside
// 1 to 65535, std::runtime_error when libpng fails.
std::vector<uint8_t> EncodePng(int Width, int Height, int Channels, const uint8_t* PixelsTopDown);
// EncodePng, then writes the bytes to Path. Throws std::runtime_error naming Path on failure.
void WritePngFile(const std::string& Path, int Width, int Height, int Channels,
                  const uint8_t* PixelsTopDown);
