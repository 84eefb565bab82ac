// JPEG pictures in the page: the browser decodes them (its decoder is libjpeg-turbo, as the
// desktop's is) before the scene starts and put the pixels in the file's place in the page's
// in-memory file system: the width and the height as 32-bit little-endian numbers, then the
// rows top first, four bytes a pixel. This reader takes those pixels for the desktop's
// texture front end (image/TextureDecode.h).
#include <cstring>

#include "image/JpegReader.h"

TJpegResult DecodeJpeg(const uint8_t* Data, size_t Size, const TImageLimits& Limits) {
  TJpegResult Result;
  if (Size < 8) {
    Result.Failure = TJpegFailure::Header;
    Result.Reason = "the browser could not decode the picture";
    return Result;
  }
  uint32_t Width = 0, Height = 0;
  std::memcpy(&Width, Data, 4);
  std::memcpy(&Height, Data + 4, 4);
  const std::string Beyond = PictureBeyondLimits(Width, Height, Limits);
  if (!Beyond.empty() || Width == 0 || Height == 0) {
    Result.Failure = TJpegFailure::Unsupported;
    Result.Reason = Beyond.empty() ? "the picture is empty" : Beyond;
    return Result;
  }
  const size_t Row = static_cast<size_t>(Width) * 4;
  if ((Size - 8) / Row < Height) {
    Result.Failure = TJpegFailure::Decode;
    Result.Reason = "the decoded picture is shorter than its sides";
    return Result;
  }
  TDecodedImage& Image = Result.Image;
  Image.Width = static_cast<uint16_t>(Width);
  Image.Height = static_cast<uint16_t>(Height);
  Image.Channels = 4;
  Image.Pixels.resize(Row * Height);
  // Bottom row first, as every reader delivers.
  for (uint32_t Y = 0; Y < Height; ++Y)
    std::memcpy(Image.Pixels.data() + static_cast<size_t>(Height - 1 - Y) * Row, Data + 8 + Y * Row, Row);
  return Result;
}
