// Truevision TGA true-colour files, 24 or 32 bits a pixel, uncompressed (image type 2) or
// run-length encoded (type 10): model textures and test fixtures.
//
// Pixel order taken by every function here: red, green, blue (and alpha when Channels is
// 4), rows packed back to back (Width * Channels bytes each), the FIRST row being the
// picture's TOP row. The file stores blue, green, red (, alpha). Origin picks the order of
// the rows in the file and the matching descriptor bits, so a reader that honours the bits
// sees the same upright picture either way. No image-ID field, no colour map, no footer.
// Run-length packets never cross a row. Same input, same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TTgaOrigin { BottomLeft, TopLeft, BottomRight, TopRight };

struct TTgaOptions {
  bool RunLength = false;                       // type 10 when true, type 2 otherwise
  TTgaOrigin Origin = TTgaOrigin::BottomLeft;   // the usual one: first file row is the bottom
};

// Channels is 3 (24-bit file) or 4 (32-bit file, 8 alpha bits). Throws std::invalid_argument
// for other channel counts or sides outside 1 to 65535.
std::vector<uint8_t> EncodeTga(int Width, int Height, int Channels, const uint8_t* PixelsTopDown,
                               const TTgaOptions& Options = {});
// EncodeTga, then writes the bytes to Path. Throws std::runtime_error naming Path on failure.
void WriteTgaFile(const std::string& Path, int Width, int Height, int Channels,
                  const uint8_t* PixelsTopDown, const TTgaOptions& Options = {});
