// PNG and JPEG files made in memory, 8 bits a channel: the program's screenshots, and through
// assets/writers the generator's pictures and the tests' fixtures. Built as a small library
// of its own (libpng and libjpeg only), so that the asset writers share it without SDL.
//
// Pixel order: rows packed back to back (Width * Channels bytes each), the FIRST row being
// the picture's TOP row. Same input and options, same bytes: no time stamp, no comment.
#pragma once

#include <cstdint>
#include <vector>

// Channels is 3 (red, green, blue) or 4 (with alpha). Throws std::invalid_argument for other
// channel counts or sides outside 1 to 65535, std::runtime_error when libpng fails.
std::vector<uint8_t> EncodePng(int Width, int Height, int Channels, const uint8_t* PixelsTopDown);

struct TJpegOptions {
  int Quality = 90;           // 1 to 100, libjpeg's scale
  bool FullChroma = false;    // 4:4:4 sampling; otherwise libjpeg's default 4:2:0
  bool Progressive = false;   // a progressive scan script instead of one baseline scan
};

// A baseline (or progressive) JFIF file through libjpeg-turbo's encoder. Channels is 3 for
// red, green, blue, 1 for grey or 4 for cyan, magenta, yellow, black (stored as given, a CMYK
// file; for test fixtures). Throws std::invalid_argument for bad sizes or channel counts,
// std::runtime_error with libjpeg's message when the encoder fails.
std::vector<uint8_t> EncodeJpeg(int Width, int Height, int Channels, const uint8_t* PixelsTopDown,
                                const TJpegOptions& Options = {});
