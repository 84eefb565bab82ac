#include "textures/BmpReader.h"

#include <cstring>

#include "platform/BmpHeader.h"
#include "platform/ByteCursor.h"
#include "platform/RedBlueSwap.h"

namespace {

// The bit-field masks' place: right after a 40-byte info header, or inside a longer one.
constexpr uint64_t MasksEnd = uint64_t(BmpFileHeaderSize) + BmpWindowsInfoSize + 12;

TBmpResult Refuse(TBmpFailure Failure, std::string Reason = std::string()) {
  TBmpResult Result;
  Result.Failure = Failure;
  Result.Reason = std::move(Reason);
  return Result;
}

// Where each channel sits in a 32-bit little-endian pixel: the shift of its 8-bit field.
struct TChannelShifts {
  int Red = 16;
  int Green = 8;
  int Blue = 0;
  int Alpha = -1;  // none
};

// A bit-field mask of exactly 8 adjacent bits gives its shift; other masks would need
// rescaling, which readers do not agree on.
bool ShiftOfField(uint32_t Mask, int& Shift) {
  for (int I = 0; I <= 24; ++I)
    if (Mask == (0xFFu << I)) {
      Shift = I;
      return true;
    }
  return false;
}

// Converts one stored row (as the file holds it, padding excluded) into packed RGB.
void ConvertRow(const uint8_t* Source, uint8_t* Target, uint32_t Width, uint16_t BitCount,
                const uint8_t* Palette, const TChannelShifts& Fields) {
  switch (BitCount) {
    case 24:
      CopySwappingRedBlue<3>(Source, Target, Width);
      break;
    case 32: {
      TByteCursor Row(Source, size_t(Width) * 4);
      for (uint32_t Pixel = 0; Row.U32(Pixel);) {
        *Target++ = static_cast<uint8_t>(Pixel >> Fields.Red);
        *Target++ = static_cast<uint8_t>(Pixel >> Fields.Green);
        *Target++ = static_cast<uint8_t>(Pixel >> Fields.Blue);
        if (Fields.Alpha >= 0) *Target++ = static_cast<uint8_t>(Pixel >> Fields.Alpha);
      }
      break;
    }
    default: {
      // 1, 4 or 8 bits an index, the leftmost pixel in the highest bits of each byte.
      const unsigned PerByte = 8 / BitCount;
      const unsigned Mask = (1u << BitCount) - 1;
      for (uint32_t X = 0; X < Width; ++X, Target += 3) {
        const unsigned Shift = 8 - BitCount * (X % PerByte + 1);
        // A table entry is blue, green, red and a byte that is not used.
        CopySwappingRedBlue<4, 3>(Palette + 4 * ((Source[X / PerByte] >> Shift) & Mask), Target, 1);
      }
    }
  }
}

// A palettised picture may name no colour beyond its table: such a file has no defined
// colours to show.
bool IndicesWithinTable(const uint8_t* Rows, uint64_t Stride, uint32_t Width, uint32_t Height,
                        uint16_t BitCount, uint32_t Entries) {
  if (Entries >= (1u << BitCount)) return true;
  const unsigned PerByte = 8 / BitCount;
  const unsigned Mask = (1u << BitCount) - 1;
  for (uint32_t Y = 0; Y < Height; ++Y) {
    const uint8_t* Row = Rows + Y * Stride;
    for (uint32_t X = 0; X < Width; ++X) {
      const unsigned Shift = 8 - BitCount * (X % PerByte + 1);
      if (((Row[X / PerByte] >> Shift) & Mask) >= Entries) return false;
    }
  }
  return true;
}

}  // namespace

TBmpResult DecodeBmp(const uint8_t* Data, size_t Size, const TImageLimits& Limits) {
  const TBmpHeader Info = ReadBmpHeader(Data, Size);
  const std::string Short = "the file is shorter than its headers";
  if (Size < 2) return Refuse(TBmpFailure::Unsupported, Short);
  if (!Info.Signature) return Refuse(TBmpFailure::Unsupported, "not a Windows bitmap (no \"BM\" signature)");
  if (Size < BmpFileHeaderSize + 4) return Refuse(TBmpFailure::Unsupported, Short);
  if (Info.InfoSize < BmpWindowsInfoSize)
    return Refuse(TBmpFailure::Unsupported,
                  "info header of " + std::to_string(Info.InfoSize) + " bytes (OS/2 bitmaps are not supported)");
  if (uint64_t(BmpFileHeaderSize) + Info.InfoSize > Size) return Refuse(TBmpFailure::Unsupported, Short);

  // The planes field is a relic of display hardware (always 1 in practice); nothing here
  // depends on it, so it is not looked at. Nor is the image size: the rows give it.
  const uint16_t Bits = Info.BitCount;
  switch (Info.Compression) {
    case BmpCompression::None:
    case BmpCompression::BitFields:
      break;
    case BmpCompression::Rle8:
    case BmpCompression::Rle4:
      return Refuse(TBmpFailure::Unsupported, "run-length compression");
    case BmpCompression::Jpeg:
      // OS/2 reuses the value for 24-bit run-length data.
      return Refuse(TBmpFailure::Unsupported, Bits == 24 ? "run-length compression" : "embedded JPEG data");
    case BmpCompression::Png:
      return Refuse(TBmpFailure::Unsupported, "embedded PNG data");
    default:
      return Refuse(TBmpFailure::Unsupported, "compression method " + std::to_string(Info.Compression));
  }
  if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 24 && Bits != 32)
    return Refuse(TBmpFailure::Unsupported, std::to_string(Bits) + " bits per pixel");

  TChannelShifts Fields;
  if (Info.Compression == BmpCompression::BitFields) {
    // OS/2 reuses the value for Huffman-coded 1-bit data.
    if (Bits != 32)
      return Refuse(TBmpFailure::Unsupported, Bits == 1 ? "Huffman compression" : "bit fields with " + std::to_string(Bits) + " bits per pixel");
    if (Size < MasksEnd) return Refuse(TBmpFailure::Unsupported, Short);
    if (!ShiftOfField(Info.RedMask, Fields.Red) || !ShiftOfField(Info.GreenMask, Fields.Green) ||
        !ShiftOfField(Info.BlueMask, Fields.Blue) || (Info.AlphaMask != 0 && !ShiftOfField(Info.AlphaMask, Fields.Alpha)))
      return Refuse(TBmpFailure::Unsupported, "bit fields other than 8 bits a channel");
  }

  // Negative height: rows stored top-down. Widths are never negative.
  const int64_t SignedHeight = Info.Height;
  const uint64_t Width = Info.Width > 0 ? uint64_t(Info.Width) : 0;
  const uint64_t Height = SignedHeight < 0 ? uint64_t(-SignedHeight) : uint64_t(SignedHeight);
  if (Width == 0 || Height == 0)
    return Refuse(TBmpFailure::Unsupported, "width " + std::to_string(Info.Width) + " and height " +
                                                std::to_string(Info.Height) + " make no picture");
  if (Width > MaxTextureSide || Height > MaxTextureSide)
    return Refuse(TBmpFailure::Unsupported, "the picture is wider or taller than " +
                                                std::to_string(MaxTextureSide) + " pixels");

  // A table in a file of 24 or 32 bits a pixel is only a hint for displays: not needed here.
  const uint8_t* Palette = nullptr;
  const uint32_t PaletteEntries = Bits <= 8 ? static_cast<uint32_t>(Info.TableEntries) : 0;
  if (Bits <= 8) {
    if (Info.HeadersEnd > Size) return Refuse(TBmpFailure::ShortPalette);
    Palette = Data + Info.TableStart;
  }

  // The pixel data starts at the file header's offset when that points past the headers and
  // the colour table (files may keep other data in between). An offset inside them, 0 say,
  // is a writer's slip: the rows are then taken from right after the headers and the table,
  // 4 bytes an entry, where a plain file keeps them.
  const uint64_t DataStart = Info.PixelOffset < Info.HeadersEnd ? Info.RowsStart : Info.PixelOffset;
  const uint64_t Stride = (Width * Bits + 31) / 32 * 4;
  const uint64_t BlockSize = Stride * Height;
  if (DataStart > Size || BlockSize > Size - DataStart) return Refuse(TBmpFailure::ShortPixels);
  const std::string Beyond = PictureBeyondLimits(Width, Height, Limits);
  if (!Beyond.empty()) return Refuse(TBmpFailure::Unsupported, Beyond);
  const uint8_t* Rows = Data + DataStart;
  if (Bits <= 8 && !IndicesWithinTable(Rows, Stride, uint32_t(Width), uint32_t(Height), Bits, PaletteEntries))
    return Refuse(TBmpFailure::Unsupported, "a colour index lies beyond the colour table");

  TBmpResult Result;
  TDecodedImage& Image = Result.Image;
  Image.Width = static_cast<uint16_t>(Width);
  Image.Height = static_cast<uint16_t>(Height);
  Image.Channels = Fields.Alpha < 0 ? 3 : 4;
  const uint64_t RowBytes = Width * uint64_t(Image.Channels);
  Image.Pixels.resize(RowBytes * Height);
  const bool TopDown = SignedHeight < 0;
  for (uint64_t Row = 0; Row < Height; ++Row) {
    const uint64_t StoredRow = TopDown ? Height - 1 - Row : Row;
    ConvertRow(Rows + StoredRow * Stride, Image.Pixels.data() + Row * RowBytes, uint32_t(Width), Bits, Palette, Fields);
  }
  return Result;
}
