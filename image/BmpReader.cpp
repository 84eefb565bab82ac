#include "image/BmpReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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
// Colour tables have 4-byte entries (3-byte ones in OS/2's files).
void ConvertRow(const uint8_t* Source, uint8_t* Target, uint32_t Width, uint16_t BitCount,
                const uint8_t* Palette, const TChannelShifts& Fields, uint32_t EntrySize = 4) {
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
      // 1, 2, 4 or 8 bits an index, the leftmost pixel in the highest bits of each byte.
      const unsigned PerByte = 8 / BitCount;
      const unsigned Mask = (1u << BitCount) - 1;
      for (uint32_t X = 0; X < Width; ++X, Target += 3) {
        const unsigned Shift = 8 - BitCount * (X % PerByte + 1);
        // A table entry is blue, green, red (and a byte that is not used).
        const uint8_t* Entry = Palette + EntrySize * ((Source[X / PerByte] >> Shift) & Mask);
        if (EntrySize == 4)
          CopySwappingRedBlue<4, 3>(Entry, Target, 1);
        else
          CopySwappingRedBlue<3, 3>(Entry, Target, 1);
      }
    }
  }
}

// A channel of the room's bit-field pixels: Bits (1 to 8) adjacent bits from Shift up.
struct TBitField {
  int Shift = 0;
  int Bits = 8;
};

// A mask of 1 to 8 adjacent bits gives its field.
bool FieldOfMask(uint32_t Mask, TBitField& Field) {
  if (Mask == 0) return false;
  int Shift = 0;
  while (!(Mask & 1u)) Mask >>= 1, ++Shift;
  int Bits = 0;
  while (Mask & 1u) Mask >>= 1, ++Bits;
  if (Mask != 0 || Bits > 8) return false;
  Field = {Shift, Bits};
  return true;
}

// A field's value scaled to 8 bits, rounded down: 0 stays 0 and the largest value becomes
// 255 (5 bits: 20 becomes 164).
uint8_t WidenField(uint32_t Pixel, const TBitField& Field) {
  const uint32_t Largest = (1u << Field.Bits) - 1;
  return static_cast<uint8_t>(((Pixel >> Field.Shift) & Largest) * 255 / Largest);
}

// One stored row of 16-, 24- or 32-bit little-endian pixels into packed RGB by its fields.
void ConvertFieldsRow(const uint8_t* Source, uint8_t* Target, uint32_t Width, unsigned BytesPerPixel,
                      const TBitField (&Fields)[3]) {
  for (uint32_t X = 0; X < Width; ++X, Source += BytesPerPixel) {
    uint32_t Pixel = 0;
    for (unsigned I = 0; I < BytesPerPixel; ++I) Pixel |= uint32_t(Source[I]) << (8 * I);
    for (const TBitField& Field : Fields) *Target++ = WidenField(Pixel, Field);
  }
}

// Run-length rows (RLE8, or RLE4 with two indices a byte) into one colour index a byte, in
// rows of Pitch bytes (Width rounded up to 4), the top row first; false when the data ends
// before the end-of-bitmap code. The picture starts all index 0 and the codes are followed
// as they stand: writing starts at the left of the bottom row, an end of line moves to the
// left of the row above, a delta moves right and up; a run past the end of a row goes on at
// the start of the row below it in memory, and whatever would land outside the picture is
// dropped.
bool ExpandRunLengths(const uint8_t* Data, size_t Size, bool Rle8, uint64_t Pitch, uint64_t Height,
                      std::vector<uint8_t>& Indices) {
  Indices.assign(Pitch * Height, 0);
  const int64_t Total = static_cast<int64_t>(Pitch * Height);
  int64_t Row = Total - static_cast<int64_t>(Pitch);
  int64_t Column = 0;
  size_t At = 0;
  const auto Next = [&](uint8_t& Byte) {
    if (At >= Size) return false;
    Byte = Data[At++];
    return true;
  };
  const auto Put = [&](uint8_t Index) {
    const int64_t Spot = Row + Column++;
    if (Spot >= 0 && Spot < Total) Indices[static_cast<size_t>(Spot)] = Index;
  };
  for (uint8_t Count = 0;;) {
    if (!Next(Count)) return false;
    if (Count != 0) {
      uint8_t Pair = 0;
      if (!Next(Pair)) return false;
      for (unsigned I = 0; I < Count; ++I) Put(Rle8 ? Pair : (I % 2 == 0 ? Pair >> 4 : Pair & 0x0F));
      continue;
    }
    uint8_t Code = 0;
    if (!Next(Code)) return false;
    switch (Code) {
      case 0:  // end of line
        Column = 0;
        Row -= static_cast<int64_t>(Pitch);
        break;
      case 1:  // end of bitmap
        return true;
      case 2: {  // delta: right, then up
        uint8_t Right = 0, Up = 0;
        if (!Next(Right)) return false;
        Column += Right;
        if (!Next(Up)) return false;
        Row -= static_cast<int64_t>(Up) * static_cast<int64_t>(Pitch);
        break;
      }
      default: {  // Code indices as they stand, padded to a whole number of 16-bit words
        const unsigned Bytes = Rle8 ? Code : (Code + 1u) / 2;
        for (unsigned I = 0; I < Code; ++I) {
          uint8_t Byte = 0;
          if (Rle8) {
            if (!Next(Byte)) return false;
            Put(Byte);
          } else {
            if (I % 2 == 0 && !Next(Byte)) return false;
            if (I % 2 == 0) Put(Byte >> 4);
            else Put(Data[At - 1] & 0x0F);
          }
        }
        uint8_t Padding = 0;
        if (Bytes % 2 == 1 && !Next(Padding)) return false;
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

TBmpResult DecodeBmp(const uint8_t* Data, size_t Size, const TImageLimits& Limits, TBmpKinds Kinds) {
  const bool Room = Kinds == TBmpKinds::Room;
  const TBmpHeader Info = ReadBmpHeader(Data, Size);
  const std::string Short = "the file is shorter than its headers";
  if (Size < 2) return Refuse(TBmpFailure::Unsupported, Short);
  if (!Info.Signature) return Refuse(TBmpFailure::Unsupported, "not a Windows bitmap (no \"BM\" signature)");
  if (Size < BmpFileHeaderSize + 4) return Refuse(TBmpFailure::Unsupported, Short);
  const bool Os2 = Room && Info.InfoSize == BmpOs2InfoSize;
  if (Info.InfoSize < BmpWindowsInfoSize && !Os2)
    return Refuse(TBmpFailure::Unsupported,
                  "info header of " + std::to_string(Info.InfoSize) + " bytes (OS/2 bitmaps are not supported)");
  // The room reads the fields it needs and goes on where the rest of a long header is cut off.
  if (Room ? Size < Info.TableFieldsEnd : uint64_t(BmpFileHeaderSize) + Info.InfoSize > Size)
    return Refuse(TBmpFailure::Unsupported, Short);

  // The planes field is a relic of display hardware (always 1 in practice); nothing here
  // depends on it, so it is not looked at. Nor is the image size: the rows give it.
  // 15 bits a pixel is stored as 16 (the top bit unused).
  const uint16_t Bits = Room && Info.BitCount == 15 ? 16 : Info.BitCount;
  bool RunLengths = false;
  switch (Info.Compression) {
    case BmpCompression::None:
    case BmpCompression::BitFields:
      break;
    case BmpCompression::Rle8:
    case BmpCompression::Rle4:
      RunLengths = Room && Bits == (Info.Compression == BmpCompression::Rle8 ? 8 : 4);
      if (!RunLengths) return Refuse(TBmpFailure::Unsupported, "run-length compression");
      break;
    case BmpCompression::Jpeg:
      // OS/2 reuses the value for 24-bit run-length data.
      return Refuse(TBmpFailure::Unsupported, Bits == 24 ? "run-length compression" : "embedded JPEG data");
    case BmpCompression::Png:
      return Refuse(TBmpFailure::Unsupported, "embedded PNG data");
    default:
      return Refuse(TBmpFailure::Unsupported, "compression method " + std::to_string(Info.Compression));
  }
  const bool Depth = Bits == 1 || Bits == 4 || Bits == 8 || Bits == 24 || Bits == 32 || (Room && (Bits == 2 || Bits == 16));
  if (!Depth) return Refuse(TBmpFailure::Unsupported, std::to_string(Bits) + " bits per pixel");

  TChannelShifts Fields;
  // The room's pixels of 16 bits and more, by their fields: red, green, blue.
  TBitField RoomFields[3] = {{16, 8}, {8, 8}, {0, 8}};
  if (Bits == 16) RoomFields[0] = {10, 5}, RoomFields[1] = {5, 5}, RoomFields[2] = {0, 5};
  if (Info.Compression == BmpCompression::BitFields) {
    // OS/2 reuses the value for Huffman-coded 1-bit data.
    if (Bits != 32 && !(Room && Bits >= 16))
      return Refuse(TBmpFailure::Unsupported, Bits == 1 ? "Huffman compression" : "bit fields with " + std::to_string(Bits) + " bits per pixel");
    if (Size < MasksEnd) return Refuse(TBmpFailure::Unsupported, Short);
    if (Room && Bits == 24) {
      // Three bytes a pixel hold either order of red and blue, told by the red mask alone.
      if (Info.RedMask == 0xFF) std::swap(RoomFields[0], RoomFields[2]);
      else if (Info.RedMask != 0 && Info.RedMask != 0xFF0000)
        return Refuse(TBmpFailure::Unsupported, "bit fields other than 1 to 8 adjacent bits a channel");
    } else if (Room) {
      if (!FieldOfMask(Info.RedMask, RoomFields[0]) || !FieldOfMask(Info.GreenMask, RoomFields[1]) ||
          !FieldOfMask(Info.BlueMask, RoomFields[2]))
        return Refuse(TBmpFailure::Unsupported, "bit fields other than 1 to 8 adjacent bits a channel");
    } else if (!ShiftOfField(Info.RedMask, Fields.Red) || !ShiftOfField(Info.GreenMask, Fields.Green) ||
               !ShiftOfField(Info.BlueMask, Fields.Blue) ||
               (Info.AlphaMask != 0 && !ShiftOfField(Info.AlphaMask, Fields.Alpha))) {
      return Refuse(TBmpFailure::Unsupported, "bit fields other than 8 bits a channel");
    }
  }

  // Negative height: rows stored top-down. Widths are never negative. Run-length rows are
  // always taken bottom-up.
  const int64_t SignedHeight = Info.Height;
  const uint64_t Width = Info.Width > 0 ? uint64_t(Info.Width) : 0;
  const uint64_t Height = SignedHeight < 0 ? uint64_t(-SignedHeight) : uint64_t(SignedHeight);
  if (Width == 0 || Height == 0)
    return Refuse(TBmpFailure::Unsupported, "width " + std::to_string(Info.Width) + " and height " +
                                                std::to_string(Info.Height) + " make no picture");
  if (Width > MaxTextureSide || Height > MaxTextureSide)
    return Refuse(TBmpFailure::Unsupported, "the picture is wider or taller than " +
                                                std::to_string(MaxTextureSide) + " pixels");
  // Run-length rows may rightly stand for far more pixels than they have bytes (a run or an
  // end-of-bitmap code covers any number).
  if (RunLengths && Width * Height > MaxDecodedPixels)
    return Refuse(TBmpFailure::Unsupported, "the picture its header claims is too large");

  // A table in a file of 24 or 32 bits a pixel is only a hint for displays: not needed here.
  const uint8_t* Palette = nullptr;
  uint32_t PaletteEntries = Bits <= 8 ? static_cast<uint32_t>(std::min<uint64_t>(Info.TableEntries, UINT32_MAX)) : 0;
  uint32_t EntrySize = Info.TableEntrySize;
  // The room's table: at most 256 entries (a larger count means a full table), and the
  // entries the file cuts off are white.
  std::vector<uint8_t> RoomTable;
  if (Bits <= 8 && Room) {
    PaletteEntries = std::min<uint32_t>(PaletteEntries, 256);
    RoomTable.assign(size_t(PaletteEntries) * 4, 0xFF);
    for (uint64_t Entry = 0; Entry < PaletteEntries; ++Entry) {
      const uint64_t At = Info.TableStart + Entry * EntrySize;
      for (uint64_t Byte = 0; Byte < 3 && At + Byte < Size; ++Byte) RoomTable[Entry * 4 + Byte] = Data[At + Byte];
    }
    Palette = RoomTable.data();
    EntrySize = 4;
  } else if (Bits <= 8) {
    if (Info.HeadersEnd > Size) return Refuse(TBmpFailure::ShortPalette);
    Palette = Data + Info.TableStart;
  }

  // The pixel data starts at the file header's offset when that points past the headers and
  // the colour table (files may keep other data in between). An offset inside them, 0 say,
  // is a writer's slip: the rows are then taken from right after the headers and the table,
  // 4 bytes an entry, where a plain file keeps them (for the room, when the file reaches
  // that far).
  const bool Slip = Info.PixelOffset < Info.HeadersEnd && (!Room || Info.RowsStart <= Size);
  const uint64_t DataStart = Slip ? Info.RowsStart : Info.PixelOffset;
  const uint64_t Stride = (Width * Bits + 31) / 32 * 4;
  const uint64_t BlockSize = RunLengths ? 0 : Stride * Height;
  if (DataStart > Size || BlockSize > Size - DataStart) return Refuse(TBmpFailure::ShortPixels);
  const std::string Beyond = PictureBeyondLimits(Width, Height, Limits);
  if (!Beyond.empty()) return Refuse(TBmpFailure::Unsupported, Beyond);
  const uint8_t* Rows = Data + DataStart;
  if (Bits <= 8 && !RunLengths &&
      !IndicesWithinTable(Rows, Stride, uint32_t(Width), uint32_t(Height), Bits, PaletteEntries))
    return Refuse(TBmpFailure::Unsupported, "a colour index lies beyond the colour table");

  TBmpResult Result;
  TDecodedImage& Image = Result.Image;
  Image.Width = static_cast<uint16_t>(Width);
  Image.Height = static_cast<uint16_t>(Height);
  Image.Channels = Fields.Alpha < 0 ? 3 : 4;
  const uint64_t RowBytes = Width * uint64_t(Image.Channels);
  if (RunLengths) {
    std::vector<uint8_t> Indices;
    const uint64_t Pitch = (Width + 3) / 4 * 4;
    if (!ExpandRunLengths(Rows, Size - DataStart, Bits == 8, Pitch, Height, Indices))
      return Refuse(TBmpFailure::ShortPixels);
    Image.Pixels.resize(RowBytes * Height);
    // An index beyond the table has no colour of its own: it shows black.
    for (uint64_t Row = 0; Row < Height; ++Row) {
      const uint8_t* Source = Indices.data() + (Height - 1 - Row) * Pitch;
      uint8_t* Target = Image.Pixels.data() + Row * RowBytes;
      for (uint64_t X = 0; X < Width; ++X, Target += 3) {
        if (Source[X] >= PaletteEntries) {
          Target[0] = Target[1] = Target[2] = 0;
          continue;
        }
        const uint8_t* Entry = Palette + uint64_t(EntrySize) * Source[X];
        Target[0] = Entry[2];
        Target[1] = Entry[1];
        Target[2] = Entry[0];
      }
    }
    return Result;
  }
  Image.Pixels.resize(RowBytes * Height);
  const bool TopDown = SignedHeight < 0;
  for (uint64_t Row = 0; Row < Height; ++Row) {
    const uint64_t StoredRow = TopDown ? Height - 1 - Row : Row;
    const uint8_t* Source = Rows + StoredRow * Stride;
    uint8_t* Target = Image.Pixels.data() + Row * RowBytes;
    if (Room && (Bits == 16 || Info.Compression == BmpCompression::BitFields))
      ConvertFieldsRow(Source, Target, uint32_t(Width), Bits / 8u, RoomFields);
    else
      ConvertRow(Source, Target, uint32_t(Width), Bits, Palette, Fields, EntrySize);
  }
  return Result;
}
