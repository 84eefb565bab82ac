// The headers of a Windows bitmap, read one way for every reader of them: the BMP reader
// (image/BmpReader.cpp, for the textures and the room's images) and the room's size
// checks (image/RoomBitmap.cpp). The file header (14 bytes: "BM", sizes, the offset of the pixel
// rows) is followed by an info header: OS/2's 12-byte form with 16-bit sides, or Windows'
// 40-byte form and its longer successors. What each caller accepts is its own business; this
// reads fields and works out where the parts of the file lie.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t BmpFileHeaderSize = 14;
constexpr uint32_t BmpOs2InfoSize = 12;
constexpr uint32_t BmpWindowsInfoSize = 40;

// The compression field's values.
namespace BmpCompression {
constexpr uint32_t None = 0;
constexpr uint32_t Rle8 = 1;
constexpr uint32_t Rle4 = 2;
constexpr uint32_t BitFields = 3;
constexpr uint32_t Jpeg = 4;  // OS/2 reuses it for 24-bit run-length data
constexpr uint32_t Png = 5;
constexpr uint32_t AlphaBitFields = 6;
}  // namespace BmpCompression

struct TBmpHeader {
  bool Signature = false;    // the data begins with "BM"
  uint32_t PixelOffset = 0;  // where the file header says the rows start
  uint32_t InfoSize = 0;     // the info header's length: 12, 40 or more
  int32_t Width = 0;
  int32_t Height = 0;        // negative: rows stored top-down
  uint16_t BitCount = 0;
  uint32_t Compression = 0;  // BmpCompression; always None for OS/2
  uint32_t ColorsUsed = 0;   // 0 with up to 8 bits a pixel: a full table
  // The bit-field masks: after a 40-byte header, inside a longer one; all at byte 54. The
  // alpha mask only where the header holds one (56 bytes or more, or alpha bit fields).
  uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0, AlphaMask = 0;

  // Where the fields end that give the picture's sides, depth and compression (26 for OS/2,
  // 34 otherwise), and those that give the colour table's size (26 for OS/2, 50 otherwise).
  uint64_t SidesFieldsEnd = 0;
  uint64_t TableFieldsEnd = 0;
  // The colour table: it starts after the file header, the info header and the masks that
  // follow a 40-byte one (TableStart); TableEntries entries of TableEntrySize bytes (blue,
  // green, red, and a fourth byte that is not used outside OS/2).
  uint64_t TableStart = 0;
  uint64_t TableEntries = 0;
  uint32_t TableEntrySize = 4;
  // Where the headers end: after the table at up to 8 bits a pixel, where it is needed, and
  // at TableStart otherwise (a table in a file of more bits a pixel is only a hint for
  // displays). And where a plain file keeps its rows: after the headers and any table.
  uint64_t HeadersEnd = 0;
  uint64_t RowsStart = 0;
};

// The headers at the start of Data (Size bytes, all of the file or only its first bytes).
// A field that Data cuts short, even in part, reads as 0.
TBmpHeader ReadBmpHeader(const uint8_t* Data, size_t Size);
