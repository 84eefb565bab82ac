/*
 * Encodes the whole picture first, so a throwing encoder leaves the file at Path untouched.
 */
#include "assets/writers/PngWriter.h"

#include "assets/writers/WriteFile.h"

void WritePngFile(const std::string& Path, int Width, int Height, int Channels,
                  const uint8_t* PixelsTopDown) {
  WriteBytesToFile(Path, EncodePng(Width, Height, Channels, PixelsTopDown));
}
