// PNG files, 8 bits a channel, RGB or RGBA: the program's icons, through the shared encoder
// (platform/ImageEncoders.h: EncodePng and the pixel order it takes). The file carries no
// time or other chunk that changes between runs: same input, same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ImageEncoders.h"

// EncodePng, then writes the bytes to Path. Throws std::runtime_error naming Path on failure.
void WritePngFile(const std::string& Path, int Width, int Height, int Channels,
                  const uint8_t* PixelsTopDown);
