#include "video/ffmpeg/Yuv420.h"

#include <cstddef>

namespace {

// BT.709's weights, scaled to limited range and held with 15 fractional bits: the brightness
// weighs red, green and blue as BT.709's (and sRGB's) primaries do, and the colour differences
// span -0.5 to 0.5.
constexpr int FractionBits = 15;
constexpr int Fixed(double Value) { return static_cast<int>(Value * (1 << FractionBits) + (Value < 0 ? -0.5 : 0.5)); }
constexpr double LumaScale = 219.0 / 255, ChromaScale = 224.0 / 255;
constexpr double Kr = 0.2126, Kb = 0.0722, Kg = 1 - Kr - Kb;
constexpr int YFromR = Fixed(Kr * LumaScale), YFromG = Fixed(Kg * LumaScale), YFromB = Fixed(Kb * LumaScale);
constexpr double CbScale = ChromaScale / (2 * (1 - Kb)), CrScale = ChromaScale / (2 * (1 - Kr));
constexpr int CbFromR = Fixed(-Kr * CbScale), CbFromG = Fixed(-Kg * CbScale), CbFromB = Fixed((1 - Kb) * CbScale);
constexpr int CrFromR = Fixed((1 - Kr) * CrScale), CrFromG = Fixed(-Kg * CrScale), CrFromB = Fixed(-Kb * CrScale);
// The offsets with rounding folded in. Colour is weighed over four pixels' sums: two bits more.
constexpr int LumaBias = (16 << FractionBits) + (1 << (FractionBits - 1));
constexpr int ChromaBits = FractionBits + 2;
constexpr int ChromaBias = (128 << ChromaBits) + (1 << (ChromaBits - 1));

// In range for every input: the weights of each row sum to at most 219/255 and 224/255 of
// a full scale, so no clamping is needed.
inline uint8_t Luma(const uint8_t* P) {
  return static_cast<uint8_t>((YFromR * P[0] + YFromG * P[1] + YFromB * P[2] + LumaBias) >> FractionBits);
}

}  // namespace

void ConvertRgbToYuv420(const uint8_t* BottomUpRgb, int Width, int Height, const TYuv420Planes& Out) {
  const size_t Row = size_t(Width) * 3;
  for (int BlockY = 0; BlockY < Height / 2; ++BlockY) {
    const uint8_t* Top = BottomUpRgb + size_t(Height - 1 - 2 * BlockY) * Row;
    const uint8_t* Bottom = Top - Row;  // the next row down the picture is the one before
    uint8_t* LumaTop = Out.Y + size_t(2 * BlockY) * Out.YStride;
    uint8_t* LumaBottom = LumaTop + Out.YStride;
    uint8_t* Cb = Out.U + size_t(BlockY) * Out.UStride;
    uint8_t* Cr = Out.V + size_t(BlockY) * Out.VStride;
    for (int BlockX = 0; BlockX < Width / 2; ++BlockX) {
      const uint8_t* T = Top + 6 * BlockX;
      const uint8_t* B = Bottom + 6 * BlockX;
      LumaTop[2 * BlockX] = Luma(T);
      LumaTop[2 * BlockX + 1] = Luma(T + 3);
      LumaBottom[2 * BlockX] = Luma(B);
      LumaBottom[2 * BlockX + 1] = Luma(B + 3);
      const int R = T[0] + T[3] + B[0] + B[3];
      const int G = T[1] + T[4] + B[1] + B[4];
      const int Bl = T[2] + T[5] + B[2] + B[5];
      Cb[BlockX] = static_cast<uint8_t>((CbFromR * R + CbFromG * G + CbFromB * Bl + ChromaBias) >> ChromaBits);
      Cr[BlockX] = static_cast<uint8_t>((CrFromR * R + CrFromG * G + CrFromB * Bl + ChromaBias) >> ChromaBits);
    }
  }
}
