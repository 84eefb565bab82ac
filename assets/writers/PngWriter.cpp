#include "assets/writers/PngWriter.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

#include "assets/writers/WriteFile.h"

std::vector<uint8_t> EncodePng(int Width, int Height, int Channels, const uint8_t* PixelsTopDown) {
  if (Channels != 3 && Channels != 4) throw std::invalid_argument("PNG: 3 or 4 channels");
  if (Width < 1 || Width > 65535 || Height < 1 || Height > 65535)
    throw std::invalid_argument("PNG: sides from 1 to 65535");
  png_image Png;
  std::memset(&Png, 0, sizeof Png);
  Png.version = PNG_IMAGE_VERSION;
  Png.width = static_cast<png_uint_32>(Width);
  Png.height = static_cast<png_uint_32>(Height);
  Png.format = Channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Asked once for the size, then written into a buffer of that size.
  png_alloc_size_t Size = 0;
  if (!png_image_write_to_memory(&Png, nullptr, &Size, 0, PixelsTopDown, 0, nullptr))
    throw std::runtime_error(std::string("PNG: ") + Png.message);
  std::vector<uint8_t> Bytes(Size);
  if (!png_image_write_to_memory(&Png, Bytes.data(), &Size, 0, PixelsTopDown, 0, nullptr))
    throw std::runtime_error(std::string("PNG: ") + Png.message);
  Bytes.resize(Size);
  return Bytes;
}

void WritePngFile(const std::string& Path, int Width, int Height, int Channels,
                  const uint8_t* PixelsTopDown) {
  WriteBytesToFile(Path, EncodePng(Width, Height, Channels, PixelsTopDown));
}
