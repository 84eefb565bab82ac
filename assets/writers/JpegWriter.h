// JPEG files for model textures and test fixtures, through the shared encoder
// (platform/ImageEncoders.h: EncodeJpeg, TJpegOptions and the pixel order it takes).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ImageEncoders.h"

// EncodeJpeg, then writes the bytes to Path. Throws std::runtime_error naming Path on failure.
void WriteJpegFile(const std::string& Path, int Width, int Height, int Channels,
                   const uint8_t* PixelsTopDown, const TJpegOptions& Options = {});
