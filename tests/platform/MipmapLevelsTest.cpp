// The CPU's half of a mipmap chain: each level the 2 x 2 box average of the one above.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MipmapLevels.h"

TEST(MipmapLevels, ASideOfOneStaysOneWhileTheOtherHalves) {
  struct TCase {
    TLevelSize Size;
    std::vector<uint8_t> Pixels;  // one channel
    TLevelSize Half;
    std::vector<uint8_t> Expected;
  };
  const TCase Cases[] = {
      {{4, 1}, {0, 10, 255, 254}, {2, 1}, {5, 255}},
      {{1, 4}, {0, 10, 255, 254}, {1, 2}, {5, 255}},
      {{2, 2}, {0, 1, 1, 1}, {1, 1}, {1}},  // 3 / 4 rounds to 1
      {{2, 2}, {0, 0, 1, 1}, {1, 1}, {1}},  // 2 / 4 rounds half up
      {{1, 1}, {7}, {1, 1}, {7}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Size.Width) + "x" + std::to_string(Case.Size.Height));
    std::vector<uint8_t> Level;
    const TLevelSize Half = HalveBoxFiltered(Case.Pixels.data(), Case.Size, 1, Level);
    EXPECT_EQ(Half.Width, Case.Half.Width);
    EXPECT_EQ(Half.Height, Case.Half.Height);
    EXPECT_EQ(Level, Case.Expected);
  }
}
