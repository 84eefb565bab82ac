// Uncompressed 24-bit Windows bitmaps: the room images, model textures and test fixtures.
//
// Pixel order taken by every function here: red, green, blue, 3 bytes a pixel, rows packed
// back to back (Width * 3 bytes each, no padding), the FIRST row being the picture's TOP row.
// The file holds the same picture the usual way: a 14-byte file header, the 40-byte info
// header, no colour table, pixel data at byte 54, rows bottom-up, each pixel blue, green,
// red, each row padded with zero bytes to a multiple of 4. The image-size field holds the
// padded pixel block's size. Same input, same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Throws std::invalid_argument for a side below 1 or a file that would pass 2 GiB.
std::vector<uint8_t> EncodeBmp24(int Width, int Height, const uint8_t* RgbTopDown);
// EncodeBmp24, then writes the bytes to Path. Throws std::runtime_error naming Path on failure.
void WriteBmp24File(const std::string& Path, int Width, int Height, const uint8_t* RgbTopDown);
