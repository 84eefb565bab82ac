#include "image/TgaReader.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteCursor.h"
#include "platform/RedBlueSwap.h"

namespace {

constexpr uint8_t TypeTrueColour = 2;
constexpr uint8_t TypeRunLengthTrueColour = 10;
constexpr uint8_t DescriptorRightToLeft = 0x10;
constexpr uint8_t DescriptorTopToBottom = 0x20;

TTgaResult Refuse(TTgaFailure Failure) {
  TTgaResult Result;
  Result.Failure = Failure;
  return Result;
}

// Stored pixels are blue, green, red[, alpha]; they come out red, green, blue[, alpha].
template <int B>
void FillSwapped(const uint8_t* Source, uint8_t* Target, size_t Count) {
  uint8_t Pixel[B];
  CopySwappingRedBlue<B>(Source, Pixel, 1);
  for (size_t I = 0; I < Count; ++I, Target += B) std::memcpy(Target, Pixel, B);
}

// Decodes the packet stream into Pixels (already Count * B bytes). False when the stream
// ends before the picture is complete or a packet runs past its last pixel.
template <int B>
bool DecodeRunLength(TByteCursor& Cursor, uint8_t* Pixels, size_t Count) {
  size_t Written = 0;
  while (Written < Count) {
    uint8_t Packet = 0;
    if (!Cursor.U8(Packet)) return false;
    const size_t Length = size_t(Packet & 0x7F) + 1;
    if (Length > Count - Written) return false;
    uint8_t* Target = Pixels + Written * B;
    if (Packet & 0x80) {
      const uint8_t* Source = Cursor.Take(B);
      if (!Source) return false;
      FillSwapped<B>(Source, Target, Length);
    } else {
      const uint8_t* Source = Cursor.Take(Length * B);
      if (!Source) return false;
      CopySwappingRedBlue<B>(Source, Target, Length);
    }
    Written += Length;
  }
  return true;
}

// Rows come out bottom-up and left to right whatever the file's origin.
void MakeUpright(TDecodedImage& Image, bool TopToBottom, bool RightToLeft) {
  const size_t B = size_t(Image.Channels);
  const size_t RowBytes = size_t(Image.Width) * B;
  uint8_t* Pixels = Image.Pixels.data();
  if (TopToBottom) {
    for (size_t Top = 0, Bottom = Image.Height - 1u; Top < Bottom; ++Top, --Bottom)
      std::swap_ranges(Pixels + Top * RowBytes, Pixels + (Top + 1) * RowBytes, Pixels + Bottom * RowBytes);
  }
  if (RightToLeft) {
    for (size_t Row = 0; Row < Image.Height; ++Row) {
      uint8_t* Line = Pixels + Row * RowBytes;
      for (size_t Left = 0, Right = Image.Width - 1u; Left < Right; ++Left, --Right)
        std::swap_ranges(Line + Left * B, Line + (Left + 1) * B, Line + Right * B);
    }
  }
}

}  // namespace

TTgaResult DecodeTga(const uint8_t* Data, size_t Size, const TImageLimits& Limits) {
  TByteCursor Cursor(Data, Size);
  const uint8_t* Header = Cursor.Take(TgaHeaderSize);
  if (!Header) return Refuse(TTgaFailure::ShortHeader);
  const uint8_t IdLength = Header[0];
  const uint8_t ColourMapType = Header[1];
  const uint8_t ImageType = Header[2];
  const TByteCursor Fields(Header, TgaHeaderSize);
  const uint32_t Width = Fields.U16At(12);
  const uint32_t Height = Fields.U16At(14);
  const uint8_t Depth = Header[16];
  const uint8_t Descriptor = Header[17];

  // The order of these checks decides which message a file gets.
  if (ImageType != TypeTrueColour && ImageType != TypeRunLengthTrueColour)
    return Refuse(TTgaFailure::NotTrueColour);
  if (ColourMapType != 0) return Refuse(TTgaFailure::ColourMapped);
  if (Depth != 24 && Depth != 32) return Refuse(TTgaFailure::BadDepth);
  if (Width == 0 || Height == 0) return Refuse(TTgaFailure::ShortData);
  if (!Cursor.Skip(IdLength)) return Refuse(TTgaFailure::ShortData);

  const int B = Depth / 8;
  const size_t Count = size_t(Width) * Height;
  // Before anything is allocated: the data must be able to hold the picture. A run packet
  // of 1 + B bytes gives at most 128 pixels.
  if (ImageType == TypeTrueColour) {
    if (Count * B > Cursor.Remaining()) return Refuse(TTgaFailure::ShortData);
  } else {
    const size_t MostPackets = (Cursor.Remaining() + B) / (1 + B);
    if (Count > MostPackets * 128) return Refuse(TTgaFailure::ShortData);
  }
  // Run-length data may stand for 32 pixels a byte: the file's size alone does not bound
  // the picture.
  const std::string Beyond = PictureBeyondLimits(Width, Height, Limits);
  if (!Beyond.empty()) {
    TTgaResult Refused = Refuse(TTgaFailure::TooLarge);
    Refused.Reason = Beyond;
    return Refused;
  }

  TTgaResult Result;
  TDecodedImage& Image = Result.Image;
  Image.Width = static_cast<uint16_t>(Width);
  Image.Height = static_cast<uint16_t>(Height);
  Image.Channels = B;
  Image.Pixels.resize(Count * B);
  bool Complete = true;
  if (ImageType == TypeTrueColour) {
    const uint8_t* Source = Cursor.Take(Count * B);
    if (B == 3)
      CopySwappingRedBlue<3>(Source, Image.Pixels.data(), Count);
    else
      CopySwappingRedBlue<4>(Source, Image.Pixels.data(), Count);
  } else {
    Complete = B == 3 ? DecodeRunLength<3>(Cursor, Image.Pixels.data(), Count)
                      : DecodeRunLength<4>(Cursor, Image.Pixels.data(), Count);
  }
  if (!Complete) return Refuse(TTgaFailure::ShortData);
  MakeUpright(Image, Descriptor & DescriptorTopToBottom, Descriptor & DescriptorRightToLeft);
  return Result;
}
