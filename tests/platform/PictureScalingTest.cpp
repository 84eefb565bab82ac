// The scene's picture budget: how many halvings a picture needs, and each halving's 2 x 2
// averages, in place, for packed and padded rows, odd sides and sides of one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/PictureScaling.h"

namespace {

TEST(PictureScaling, HalvingsBringEverySideWithinTheBudget) {
  EXPECT_EQ(HalvingsToFit(SceneTextureSide, SceneTextureSide), 0);
  EXPECT_EQ(HalvingsToFit(SceneTextureSide + 1, 1), 1);
  EXPECT_EQ(HalvingsToFit(4096, 4096), 1);
  EXPECT_EQ(HalvingsToFit(1, 16384), 3);
  EXPECT_EQ(HalvingsToFit(65535, 2), 5);
}

struct THalveCase {
  const char* Name;
  int Width, Height, Channels;
  size_t RowStride;
  std::vector<uint8_t> Pixels;
  int NewWidth, NewHeight;
  std::vector<uint8_t> Halved;
};

void PrintTo(const THalveCase& C, std::ostream* Out) { *Out << C.Name; }

class PictureHalving : public ::testing::TestWithParam<THalveCase> {};

TEST_P(PictureHalving, EachPixelIsItsBlocksAverage) {
  THalveCase C = GetParam();
  int Width = C.Width, Height = C.Height;
  HalvePicture(C.Pixels.data(), Width, Height, C.RowStride, C.Channels);
  EXPECT_EQ(Width, C.NewWidth);
  EXPECT_EQ(Height, C.NewHeight);
  const std::vector<uint8_t> Kept(C.Pixels.begin(), C.Pixels.begin() + long(C.Halved.size()));
  EXPECT_EQ(Kept, C.Halved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureHalving,
    ::testing::Values(
        THalveCase{"TwoBlocksOfOneChannel", 4, 2, 1, 4, {0, 4, 10, 20, 8, 12, 30, 40}, 2, 1, {6, 25}},
        // Rows padded to 8 bytes: the padding is never read into a pixel.
        THalveCase{"PaddedRowsOfThreeChannels",
                   2, 2, 3, 8,
                   {10, 20, 30, 30, 40, 50, 99, 99, 50, 60, 70, 70, 80, 90, 99, 99},
                   1, 1, {40, 50, 60}},
        // An odd side drops its last column and row.
        THalveCase{"OddSides", 3, 3, 1, 3, {4, 8, 255, 12, 16, 255, 255, 255, 255}, 1, 1, {10}},
        // A side of one stays one, its row counted twice.
        THalveCase{"OneRow", 4, 1, 2, 8, {0, 100, 10, 200, 20, 0, 40, 2}, 2, 1, {5, 150, 30, 1}},
        THalveCase{"OneColumn", 1, 4, 1, 1, {0, 10, 20, 40}, 1, 2, {5, 30}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
