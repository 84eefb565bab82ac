/*
 * Makes the next mipmap level by averaging four samples for each output byte. HalveBoxFiltered
 * works out the halved size, resizes the output to it and picks the HalveRows instance for the
 * channel count.
 */
#include "platform/MipmapLevels.h"

#include <algorithm>

namespace {

// Channels fixed at compile time, so that the block's channels unroll.
template <int Channels>
void HalveRows(const uint8_t* Pixels, TLevelSize Size, TLevelSize Half, uint8_t* Out) {
  const size_t SourceRow = static_cast<size_t>(Size.Width) * Channels;
  // Offsets of the block's second column and second row: none where that side is 1.
  const size_t Across = Size.Width > 1 ? Channels : 0;
  // An offset of 0 adds the same sample twice, so the sum has four terms at every size: a one-wide
  // column of 10 and 20 gives (10 + 10 + 20 + 20 + 2) >> 2 = 15.
  const size_t Down = Size.Height > 1 ? SourceRow : 0;
  const int StepX = Size.Width > 1 ? 2 : 1, StepY = Size.Height > 1 ? 2 : 1;
  for (int Y = 0; Y < Half.Height; ++Y) {
    const uint8_t* Block = Pixels + static_cast<size_t>(StepY * Y) * SourceRow;
    for (int X = 0; X < Half.Width; ++X, Block += StepX * Channels)
      for (int C = 0; C < Channels; ++C)
        *Out++ = uint8_t((Block[C] + Block[C + Across] + Block[C + Down] + Block[C + Down + Across] + 2) >> 2);
  }
}

}  // namespace

TLevelSize HalveBoxFiltered(const uint8_t* Pixels, TLevelSize Size, int Channels,
                            std::vector<uint8_t>& Level) {
  // The lower bound of 1 lets a long picture go on shrinking: 4 x 1 becomes 2 x 1, then 1 x 1.
  const TLevelSize Half{std::max(1, Size.Width / 2), std::max(1, Size.Height / 2)};
  Level.resize(static_cast<size_t>(Half.Width) * Half.Height * Channels);
  switch (Channels) {
    case 1: HalveRows<1>(Pixels, Size, Half, Level.data()); break;
    case 3: HalveRows<3>(Pixels, Size, Half, Level.data()); break;
    default: HalveRows<4>(Pixels, Size, Half, Level.data()); break;
  }
  return Half;
}
