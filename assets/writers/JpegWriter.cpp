/*
 * Encodes the whole picture first, so a throwing encoder leaves the file at Path untouched.
 */
#include "assets/writers/JpegWriter.h"

#include "assets/writers/WriteFile.h"

void WriteJpegFile(const std::string& Path, int Width, int Height, int Channels,
                   const uint8_t* PixelsTopDown, const TJpegOptions& Options) {
  WriteBytesToFile(Path, EncodeJpeg(Width, Height, Channels, PixelsTopDown, Options));
}
