/*
 * Turns a bitmap's first bytes into fields and part offsets. InfoSize picks one of two layouts,
 * which fixes where the colour table starts; the table's size then places the rows. Nothing is
 * rejected here, so callers judge the values.
 */
#include "platform/BmpHeader.h"

#include "platform/ByteCursor.h"

TBmpHeader ReadBmpHeader(const uint8_t* Data, size_t Size) {
  const TByteCursor Fields(Data, Size);
  TBmpHeader Header;
  Header.Signature = Fields.U16At(0) == ('B' | 'M' << 8);
  Header.PixelOffset = Fields.U32At(10);
  Header.InfoSize = Fields.U32At(14);
  // Widened before adding, so an InfoSize near 2^32 cannot wrap.
  const uint64_t InfoEnd = uint64_t(BmpFileHeaderSize) + Header.InfoSize;
  if (Header.InfoSize == BmpOs2InfoSize) {
    Header.Width = Fields.U16At(18);
    Header.Height = Fields.U16At(20);
    Header.BitCount = Fields.U16At(24);
    Header.SidesFieldsEnd = Header.TableFieldsEnd = InfoEnd;
    Header.TableStart = InfoEnd;
    Header.TableEntrySize = 3;
  } else {
    Header.Width = static_cast<int32_t>(Fields.U32At(18));
    Header.Height = static_cast<int32_t>(Fields.U32At(22));
    Header.BitCount = Fields.U16At(28);
    Header.Compression = Fields.U32At(30);
    Header.ColorsUsed = Fields.U32At(46);
    Header.SidesFieldsEnd = 34;
    Header.TableFieldsEnd = 50;
    const uint64_t MasksStart = uint64_t(BmpFileHeaderSize) + BmpWindowsInfoSize;
    const bool AlphaFields = Header.Compression == BmpCompression::AlphaBitFields;
    // Read whatever the compression, so without bit fields these may be table or pixel bytes.
    Header.RedMask = Fields.U32At(MasksStart);
    Header.GreenMask = Fields.U32At(MasksStart + 4);
    Header.BlueMask = Fields.U32At(MasksStart + 8);
    if (Header.InfoSize >= 56 || AlphaFields) Header.AlphaMask = Fields.U32At(MasksStart + 12);
    Header.TableStart = InfoEnd;
    // A longer header counts the masks in InfoSize; here they follow it, giving 14 + 40 + 12 = 66.
    if (Header.InfoSize == BmpWindowsInfoSize && Header.Compression == BmpCompression::BitFields)
      Header.TableStart += 12;
    if (Header.InfoSize == BmpWindowsInfoSize && AlphaFields) Header.TableStart += 16;
  }
  const bool Indexed = Header.BitCount <= 8;
  // 8 bits with ColorsUsed 0 gives 256 entries; a nonzero count is kept uncapped.
  Header.TableEntries = Indexed && Header.ColorsUsed == 0 ? uint64_t(1) << Header.BitCount : Header.ColorsUsed;
  const uint64_t TableBytes = Header.TableEntries * Header.TableEntrySize;
  // With 24 bits, a 40-byte header and 16 colours, HeadersEnd is 54 but RowsStart 118.
  Header.HeadersEnd = Header.TableStart + (Indexed ? TableBytes : 0);
  Header.RowsStart = Header.TableStart + TableBytes;
  return Header;
}
