// The readers without GL: bytes in, pixels out, exactly, for the layouts that trip readers up
// (row padding, row order, origins, colour tables, run-length packets across rows).
#include <gtest/gtest.h>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/TgaWriter.h"
#include "tests/image/TextureFixtures.h"
#include "image/BmpReader.h"
#include "image/TgaReader.h"

namespace {

std::vector<uint8_t> AsVector(const TPixelBuffer& Pixels) { return std::vector<uint8_t>(Pixels.begin(), Pixels.end()); }

// Rewrites a bottom-up 24-bit BMP as top-down: rows reversed, height negated.
std::vector<uint8_t> TopDown(const std::vector<uint8_t>& Bmp, int W, int H) {
  std::vector<uint8_t> Out(Bmp.begin(), Bmp.begin() + 54);
  const size_t Stride = (size_t(W) * 3 + 3) / 4 * 4;
  for (int Row = H - 1; Row >= 0; --Row) Out.insert(Out.end(), Bmp.begin() + 54 + Row * Stride, Bmp.begin() + 54 + (Row + 1) * Stride);
  PutLittle32(Out, 22, uint32_t(-H));
  return Out;
}

}  // namespace

TEST(BmpReader, EveryWidthKeepsItsRowsInStep) {
  for (int W = 1; W <= 9; ++W)
    for (bool ZeroImageSize : {false, true})
      for (bool IsTopDown : {false, true}) {
        SCOPED_TRACE(testing::Message() << "width " << W << " zero size field " << ZeroImageSize << " top-down " << IsTopDown);
        const int H = 3;
        const auto Picture = TellingPicture(W, H, 3);
        std::vector<uint8_t> Bytes = EncodeBmp24(W, H, Picture.data());
        if (ZeroImageSize) PutLittle32(Bytes, 34, 0);
        if (IsTopDown) Bytes = TopDown(Bytes, W, H);
        const TBmpResult Result = DecodeBmp(Bytes.data(), Bytes.size());
        ASSERT_EQ(Result.Failure, TBmpFailure::None) << Result.Reason;
        EXPECT_EQ(Result.Image.Width, W);
        EXPECT_EQ(Result.Image.Height, H);
        EXPECT_EQ(Result.Image.Channels, 3);
        EXPECT_EQ(AsVector(Result.Image.Pixels), FlipRows(Picture, W, H, 3));
      }
}

TEST(BmpReader, SquareFileWithNoImageSizeReadsItsBlockAt54) {
  const auto Picture = TellingPicture(64, 64, 3);
  std::vector<uint8_t> Bytes = EncodeBmp24(64, 64, Picture.data());
  PutLittle32(Bytes, 34, 0);
  ASSERT_EQ(Bytes.size(), 54u + 12288u);
  const TBmpResult Result = DecodeBmp(Bytes.data(), Bytes.size());
  ASSERT_EQ(Result.Failure, TBmpFailure::None);
  EXPECT_EQ(AsVector(Result.Image.Pixels), FlipRows(Picture, 64, 64, 3));
  // The first pixel of the file (bottom left, blue-green-red) becomes the first texel, red first.
  EXPECT_EQ(Result.Image.Pixels[0], Bytes[56]);
  EXPECT_EQ(Result.Image.Pixels[2], Bytes[54]);
}

TEST(BmpReader, ATableInATrueColourFileIsSkippedByTheDataOffset) {
  const auto Picture = TellingPicture(5, 4, 3);
  const std::vector<uint8_t> Plain = EncodeBmp24(5, 4, Picture.data());
  std::vector<uint8_t> Bytes(Plain.begin(), Plain.begin() + 54);
  for (int I = 0; I < 16 * 4; ++I) Bytes.push_back(uint8_t(I * 3));  // 16 colours, unused
  Bytes.insert(Bytes.end(), Plain.begin() + 54, Plain.end());
  PutLittle32(Bytes, 46, 16);
  PutLittle32(Bytes, 10, 54 + 64);
  const TBmpResult Result = DecodeBmp(Bytes.data(), Bytes.size());
  ASSERT_EQ(Result.Failure, TBmpFailure::None) << Result.Reason;
  EXPECT_EQ(AsVector(Result.Image.Pixels), FlipRows(Picture, 5, 4, 3));
}

// Header fields the reader does not need: an offset that points inside the headers (the
// rows are then where a plain file keeps them, after the headers and any colour table) and
// the planes field. Such files load; one whose rows then run past its end is still refused.
TEST(BmpReader, FieldsItDoesNotNeedDoNotStopTheLoad) {
  const auto Picture = TellingPicture(5, 4, 3);
  const std::vector<uint8_t> Plain = EncodeBmp24(5, 4, Picture.data());
  // The same file with 16 unused colours between the headers and the rows.
  std::vector<uint8_t> WithTable(Plain.begin(), Plain.begin() + 54);
  for (int I = 0; I < 16 * 4; ++I) WithTable.push_back(uint8_t(I * 3));
  WithTable.insert(WithTable.end(), Plain.begin() + 54, Plain.end());
  PutLittle32(WithTable, 46, 16);
  // The same picture as 32-bit bit fields (red, green, blue 8 bits each, no alpha): a 40-byte
  // header keeps its three masks after it, so a plain file's rows start 12 bytes later.
  std::vector<uint8_t> BitFields(Plain.begin(), Plain.begin() + 54);
  PutLittle16(BitFields, 28, 32);  // bits a pixel
  PutLittle32(BitFields, 30, 3);   // compression: bit fields
  for (uint32_t Mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) AppendLittle32(BitFields, Mask);
  PutLittle32(BitFields, 10, uint32_t(BitFields.size()));
  const std::vector<uint8_t> BottomUp = FlipRows(Picture, 5, 4, 3);
  for (size_t Pixel = 0; Pixel < 5 * 4; ++Pixel)
    Append(BitFields, {BottomUp[Pixel * 3 + 2], BottomUp[Pixel * 3 + 1], BottomUp[Pixel * 3], 0});
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    size_t At;        // the field patched
    uint32_t Value;
    int Size;         // of the field, bytes
    TBmpFailure Failure;
  };
  const TCase Cases[] = {
      {"pixel data offset 0", Plain, 10, 0, 4, TBmpFailure::None},
      {"pixel data offset inside the info header", Plain, 10, 30, 4, TBmpFailure::None},
      {"pixel data offset 0 with a colour table", WithTable, 10, 0, 4, TBmpFailure::None},
      {"pixel data offset inside the colour table", WithTable, 10, 53, 4, TBmpFailure::None},
      {"pixel data offset 0 after bit-field masks", BitFields, 10, 0, 4, TBmpFailure::None},
      {"planes 0", Plain, 26, 0, 2, TBmpFailure::None},
      {"planes 30000", Plain, 26, 30000, 2, TBmpFailure::None},
      {"offset 0 and rows beyond the file", Plain, 22, 5, 4, TBmpFailure::ShortPixels},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    std::vector<uint8_t> Bytes = Case.Bytes;
    if (Case.Size == 2) {
      PutLittle16(Bytes, Case.At, Case.Value);
    } else {
      PutLittle32(Bytes, Case.At, Case.Value);
    }
    if (Case.Failure == TBmpFailure::ShortPixels) PutLittle32(Bytes, 10, 0);
    const TBmpResult Result = DecodeBmp(Bytes.data(), Bytes.size());
    ASSERT_EQ(Result.Failure, Case.Failure) << Result.Reason;
    if (Case.Failure == TBmpFailure::None) {
      EXPECT_EQ(AsVector(Result.Image.Pixels), FlipRows(Picture, 5, 4, 3));
    }
  }
}

TEST(BmpReader, PaletteIndicesBecomeTheirColours) {
  // 4-bit, 3 x 2, two-entry table: indices 0 1 0 / 1 1 0 (top row first in the picture).
  std::vector<uint8_t> Bytes = EncodeBmp24(1, 1, std::vector<uint8_t>(3).data());
  Bytes.resize(54);
  PutLittle32(Bytes, 18, 3);
  PutLittle32(Bytes, 22, 2);
  Bytes[28] = 4;
  PutLittle32(Bytes, 34, 0);
  PutLittle32(Bytes, 46, 2);
  const uint8_t Table[] = {10, 20, 30, 0, 40, 50, 60, 0};  // blue, green, red, unused
  Bytes.insert(Bytes.end(), std::begin(Table), std::end(Table));
  PutLittle32(Bytes, 10, uint32_t(Bytes.size()));
  const uint8_t Rows[] = {0x11, 0x00, 0, 0, 0x01, 0x00, 0, 0};  // bottom row 1 1 0, top row 0 1 0
  Bytes.insert(Bytes.end(), std::begin(Rows), std::end(Rows));
  const TBmpResult Result = DecodeBmp(Bytes.data(), Bytes.size());
  ASSERT_EQ(Result.Failure, TBmpFailure::None) << Result.Reason;
  const std::vector<uint8_t> Expected = {60, 50, 40, 60, 50, 40, 30, 20, 10, 30, 20, 10, 60, 50, 40, 30, 20, 10};
  EXPECT_EQ(AsVector(Result.Image.Pixels), Expected);
  // An index past the table has no colour: refused, not read from beyond the table.
  Bytes[Bytes.size() - 4] = 0x21;
  EXPECT_EQ(DecodeBmp(Bytes.data(), Bytes.size()).Failure, TBmpFailure::Unsupported);
}

TEST(TgaReader, EveryOriginComesOutUpright) {
  for (bool RunLength : {false, true})
    for (int Channels : {3, 4})
      for (TTgaOrigin Origin : {TTgaOrigin::BottomLeft, TTgaOrigin::TopLeft, TTgaOrigin::BottomRight, TTgaOrigin::TopRight})
        for (int W : {1, 2, 3, 5, 130}) {
          SCOPED_TRACE(testing::Message() << RunLength << " " << Channels << " " << int(Origin) << " " << W);
          const int H = 3;
          const auto Picture = TellingPicture(W, H, Channels);
          const auto Bytes = EncodeTga(W, H, Channels, Picture.data(), {RunLength, Origin});
          const TTgaResult Result = DecodeTga(Bytes.data(), Bytes.size());
          ASSERT_EQ(Result.Failure, TTgaFailure::None);
          EXPECT_EQ(Result.Image.Channels, Channels);
          EXPECT_EQ(AsVector(Result.Image.Pixels), FlipRows(Picture, W, H, Channels));
        }
}

TEST(TgaReader, PacketsMayCrossRows) {
  // 3 x 2, one run of 4 then a raw packet of 2, in file order from the bottom row.
  std::vector<uint8_t> Bytes = TgaHeader(10, 3, 2, 24);
  Append(Bytes, {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
  const TTgaResult Result = DecodeTga(Bytes.data(), Bytes.size());
  ASSERT_EQ(Result.Failure, TTgaFailure::None);
  const std::vector<uint8_t> Expected = {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7};
  EXPECT_EQ(AsVector(Result.Image.Pixels), Expected);
}
