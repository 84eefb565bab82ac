// Baseline (or progressive) JPEG files through libjpeg-turbo's encoder: model textures and
// test fixtures.
//
// Pixel order taken by every function here: Channels is 3 for red, green, blue, 1 for grey
// or 4 for cyan, magenta, yellow, black (stored as given, a CMYK file; for test fixtures), rows packed back to back (Width * Channels bytes each), the FIRST row being the
// picture's TOP row (JPEG's own order). Same input and options, same bytes: no time stamp,
// no comment, a JFIF header only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TJpegOptions {
  int Quality = 90;           // 1 to 100, libjpeg's scale
  bool FullChroma = false;    // 4:4:4 sampling; otherwise libjpeg's default 4:2:0
  bool Progressive = false;   // a progressive scan script instead of one baseline scan
};

// Throws std::invalid_argument for bad sizes or channel counts (1, 3 or 4), std::runtime_error with
// libjpeg's message when the encoder fails.
std::vector<uint8_t> EncodeJpeg(int Width, int Height, int Channels, const uint8_t* PixelsTopDown,
                                const TJpegOptions& Options = {});
// EncodeJpeg, then writes the bytes to Path. Throws std::runtime_error naming Path on failure.
void WriteJpegFile(const std::string& Path, int Width, int Height, int Channels,
                   const uint8_t* PixelsTopDown, const TJpegOptions& Options = {});
