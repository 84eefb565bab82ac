// The image writers: each file reads back, through an independent decoder, as the picture
// that was written, and the same input always gives the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/JpegWriter.h"
#include "assets/writers/TgaWriter.h"
#include "tests/image/StbYardstick.h"

namespace {

// A picture with distinct rows, columns and channels, so a flip or a swap shows.
std::vector<uint8_t> Pattern(int W, int H, int Channels) {
  // The cast keeps each value modulo 256. Pixel X = 2, Y = 1 becomes red 75, green 60, blue 33
  // and, with four channels, alpha 198.
  std::vector<uint8_t> P(size_t(W) * H * Channels);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      for (int C = 0; C < Channels; ++C)
        P[(size_t(Y) * W + X) * Channels + C] =
            static_cast<uint8_t>(C == 0 ? X * 37 + Y : C == 1 ? Y * 53 + 7 : C == 2 ? (X ^ Y) * 11 : 200 - X);
  return P;
}

// Runs of equal pixels, for the run-length packets.
std::vector<uint8_t> Blocky(int W, int H, int Channels) {
  // Blocks are five pixels wide and three rows high, and a column with X % 7 == 6 adds X to break
  // the run. Row 0 of channel 0 starts with five zeros, then 40, 46, 40, 40, 40, then 80, so runs
  // and single pixels mix.
  std::vector<uint8_t> P(size_t(W) * H * Channels);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      for (int C = 0; C < Channels; ++C)
        P[(size_t(Y) * W + X) * Channels + C] = static_cast<uint8_t>((X / 5 + Y / 3) * 40 + C * 17 + (X % 7 == 6 ? X : 0));
  return P;
}

// Image holds four bytes per pixel whatever Channels is. A failed ASSERT leaves only this
// function, so the caller carries on; the size checks must come before the loop, which indexes
// Image.Pixels by W and H.
void ExpectSamePicture(const TYardstickImage& Image, int W, int H, int Channels,
                       const std::vector<uint8_t>& Pixels, int Tolerance) {
  ASSERT_TRUE(Image.Loaded) << Image.Failure;
  ASSERT_EQ(Image.Width, W);
  ASSERT_EQ(Image.Height, H);
  int Worst = 0;
  for (size_t I = 0; I < size_t(W) * H; ++I)
    for (int C = 0; C < 4; ++C) {
      // A grey sample is expected in red, green and blue alike, and a picture without alpha must
      // decode as opaque. For grey, the next line supplies that 255.
      const int Expected = Channels == 1 ? Pixels[I] : C < Channels ? Pixels[I * Channels + C] : 255;
      Worst = std::max(Worst, std::abs(Image.Pixels[I * 4 + C] - (C == 3 && Channels == 1 ? 255 : Expected)));
    }
  EXPECT_LE(Worst, Tolerance);
}

}  // namespace

TEST(BmpWriter, ReadsBackForEveryRowPadding) {
  // Widths 1 to 4 need 1, 2, 3 and 0 padding bytes per row, which covers each possible remainder.
  for (int W : {1, 2, 3, 4, 5, 7, 64}) {
    SCOPED_TRACE(W);
    const auto P = Pattern(W, 5, 3);
    const auto Bytes = EncodeBmp24(W, 5, P.data());
    // Rows are rounded up to a multiple of four: W = 5 gives 15 bytes stored as 16, so 54 + 16 * 5
    // = 134.
    EXPECT_EQ(Bytes.size(), 54 + size_t((W * 3 + 3) / 4 * 4) * 5);
    ExpectSamePicture(DecodeWithStb(Bytes), W, 5, 3, P, 0);
    EXPECT_EQ(Bytes, EncodeBmp24(W, 5, P.data()));
  }
}

// The right-hand origins are left to the next test, which looks at the bytes themselves. Width 300
// needs both bytes of the header's 16-bit width field.
TEST(TgaWriter, ReadsBackInEveryKindAndUprightOrigin) {
  for (bool RunLength : {false, true})
    for (int Channels : {3, 4})
      for (TTgaOrigin Origin : {TTgaOrigin::BottomLeft, TTgaOrigin::TopLeft})
        for (int W : {1, 3, 13, 300}) {
          SCOPED_TRACE(testing::Message() << RunLength << " " << Channels << " " << int(Origin) << " " << W);
          const auto P = Blocky(W, 7, Channels);
          const auto Bytes = EncodeTga(W, 7, Channels, P.data(), {RunLength, Origin});
          EXPECT_EQ(Bytes[2], RunLength ? 10 : 2);
          // A lone pixel cannot shrink, since its packet is a count byte plus the pixel, so narrow
          // pictures are exempt from the size check.
          if (RunLength && W >= 13) {
            EXPECT_LT(Bytes.size(), 18 + size_t(W) * 7 * Channels);
          }
          ExpectSamePicture(DecodeWithStb(Bytes), W, 7, Channels, P, 0);
          EXPECT_EQ(Bytes, EncodeTga(W, 7, Channels, P.data(), {RunLength, Origin}));
        }
}

TEST(TgaWriter, RightOriginStoresEachRowMirrored) {
  const auto P = Pattern(3, 2, 3);
  const auto Bytes = EncodeTga(3, 2, 3, P.data(), {false, TTgaOrigin::TopRight});
  // Bit 0x10 of the descriptor means right to left and 0x20 top to bottom; a top-right origin sets
  // both.
  EXPECT_EQ(Bytes[17] & 0x30, 0x30);
  // First file pixel: the picture's top-right one, stored blue, green, red.
  EXPECT_EQ(Bytes[18], P[2 * 3 + 2]);
  EXPECT_EQ(Bytes[19], P[2 * 3 + 1]);
  EXPECT_EQ(Bytes[20], P[2 * 3 + 0]);
}

TEST(JpegWriter, ReadsBackCloseToThePicture) {
  struct TCase {
    int Channels;
    TJpegOptions Options;
    int Tolerance;
  };
  const TCase Cases[] = {{3, {100, true, false}, 3}, {3, {100, true, true}, 3}, {1, {95, false, false}, 4}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Channels);
    // Smooth content: JPEG's quantisation is gentle on it, so the tolerance can be tight.
    std::vector<uint8_t> P(size_t(40) * 24 * Case.Channels);
    for (int Y = 0; Y < 24; ++Y)
      for (int X = 0; X < 40; ++X)
        for (int C = 0; C < Case.Channels; ++C) P[(size_t(Y) * 40 + X) * Case.Channels + C] = uint8_t(X * 4 + C * 30 + Y * 2);
    // The size makes five by three whole 8-by-8 blocks.
    const auto Bytes = EncodeJpeg(40, 24, Case.Channels, P.data(), Case.Options);
    ExpectSamePicture(DecodeWithStb(Bytes), 40, 24, Case.Channels, P, Case.Tolerance);
    // Compared byte for byte: the tolerance covers the loss against the source, not differences
    // between two runs.
    EXPECT_EQ(Bytes, EncodeJpeg(40, 24, Case.Channels, P.data(), Case.Options));
  }
}

TEST(Writers, RefuseImpossiblePictures) {
  // Four bytes are enough for one pixel only, so the 70000-wide call must be refused before its
  // pixels are read.
  const uint8_t Pixel[4] = {};
  EXPECT_THROW(EncodeBmp24(0, 1, Pixel), std::invalid_argument);
  EXPECT_THROW(EncodeTga(1, 1, 2, Pixel), std::invalid_argument);
  // TGA stores the width in 16 bits, where 70000 would wrap to 4464.
  EXPECT_THROW(EncodeTga(70000, 1, 3, Pixel), std::invalid_argument);
  EXPECT_THROW(EncodeJpeg(1, 1, 2, Pixel), std::invalid_argument);
  EXPECT_THROW(EncodeJpeg(1, 1, 3, Pixel, {0, false, false}), std::invalid_argument);
}
