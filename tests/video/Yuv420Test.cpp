// The frames' conversion to YUV 4:2:0 against BT.709's formulas in limited range, worked
// out in floating point: flat colours, each pixel of a random picture, GL's bottom-up rows
// and the padding FFmpeg leaves at the end of each plane's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "video/ffmpeg/Yuv420.h"

namespace {

struct TPlanes {
  int Width, Height, Padding;
  std::vector<uint8_t> Y, U, V;
  static constexpr uint8_t Untouched = 0xA5;

  TPlanes(int W, int H, int Pad)
      : Width(W), Height(H), Padding(Pad), Y(size_t(W + Pad) * H, Untouched),
        U(size_t(W / 2 + Pad) * (H / 2), Untouched), V(U) {}
  TYuv420Planes View() { return {Y.data(), Width + Padding, U.data(), Width / 2 + Padding, V.data(), Width / 2 + Padding}; }
  uint8_t& Luma(int X, int Y_) { return Y[size_t(Y_) * (Width + Padding) + X]; }
  uint8_t& Cb(int X, int Y_) { return U[size_t(Y_) * (Width / 2 + Padding) + X]; }
  uint8_t& Cr(int X, int Y_) { return V[size_t(Y_) * (Width / 2 + Padding) + X]; }
};

// BT.709's weights of red, green and blue in the brightness; the colour differences are
// scaled to span -0.5 to 0.5.
constexpr double Kr = 0.2126, Kb = 0.0722, Kg = 1 - Kr - Kb;
double LumaOf(double R, double G, double B) { return 16 + (Kr * R + Kg * G + Kb * B) * 219 / 255; }
double CbOf(double R, double G, double B) { return 128 + (B - (Kr * R + Kg * G + Kb * B)) / (2 * (1 - Kb)) * 224 / 255; }
double CrOf(double R, double G, double B) { return 128 + (R - (Kr * R + Kg * G + Kb * B)) / (2 * (1 - Kr)) * 224 / 255; }

struct TFlatCase {
  const char* Name;
  uint8_t R, G, B;
  int Y, Cb, Cr;
};

}  // namespace

TEST(Yuv420, FlatColoursTakeBt709sLimitedRangeValues) {
  const TFlatCase Cases[] = {
      {"black", 0, 0, 0, 16, 128, 128},     {"white", 255, 255, 255, 235, 128, 128},
      {"grey", 128, 128, 128, 126, 128, 128}, {"red", 255, 0, 0, 63, 102, 240},
      {"green", 0, 255, 0, 173, 42, 26},    {"blue", 0, 0, 255, 32, 240, 118},
  };
  for (const TFlatCase& Case : Cases) {
    constexpr int W = 6, H = 4;
    std::vector<uint8_t> Rgb;
    for (int I = 0; I < W * H; ++I) Rgb.insert(Rgb.end(), {Case.R, Case.G, Case.B});
    TPlanes Out(W, H, 0);
    ConvertRgbToYuv420(Rgb.data(), W, H, Out.View());
    for (uint8_t Y : Out.Y) EXPECT_EQ(Y, Case.Y) << Case.Name;
    for (uint8_t U : Out.U) EXPECT_EQ(U, Case.Cb) << Case.Name;
    for (uint8_t V : Out.V) EXPECT_EQ(V, Case.Cr) << Case.Name;
  }
}

// Every pixel's brightness, and each 2 x 2 block's colour as the colour of its mean, within
// rounding; the top row of the planes is the last row handed in; the rows' padding is left
// alone.
TEST(Yuv420, EachPixelAndBlockOfARandomPictureTopRowFirst) {
  constexpr int W = 34, H = 10, Pad = 7;
  std::mt19937 Random(17);
  std::vector<uint8_t> BottomUp(W * H * 3);
  for (uint8_t& Byte : BottomUp) Byte = static_cast<uint8_t>(Random());
  auto Pixel = [&](int X, int Y) { return &BottomUp[(size_t(H - 1 - Y) * W + X) * 3]; };  // Y from the top

  TPlanes Out(W, H, Pad);
  ConvertRgbToYuv420(BottomUp.data(), W, H, Out.View());

  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const uint8_t* P = Pixel(X, Y);
      EXPECT_LE(std::abs(Out.Luma(X, Y) - LumaOf(P[0], P[1], P[2])), 0.52) << X << "," << Y;
    }
  for (int Y = 0; Y < H / 2; ++Y)
    for (int X = 0; X < W / 2; ++X) {
      double Mean[3] = {0, 0, 0};
      for (int Dy = 0; Dy < 2; ++Dy)
        for (int Dx = 0; Dx < 2; ++Dx)
          for (int C = 0; C < 3; ++C) Mean[C] += Pixel(2 * X + Dx, 2 * Y + Dy)[C] / 4.0;
      EXPECT_LE(std::abs(Out.Cb(X, Y) - CbOf(Mean[0], Mean[1], Mean[2])), 0.52) << X << "," << Y;
      EXPECT_LE(std::abs(Out.Cr(X, Y) - CrOf(Mean[0], Mean[1], Mean[2])), 0.52) << X << "," << Y;
    }
  for (int Y = 0; Y < H; ++Y)
    for (int X = W; X < W + Pad; ++X) EXPECT_EQ(Out.Luma(X, Y), TPlanes::Untouched);
  for (int Y = 0; Y < H / 2; ++Y)
    for (int X = W / 2; X < W / 2 + Pad; ++X) {
      EXPECT_EQ(Out.Cb(X, Y), TPlanes::Untouched);
      EXPECT_EQ(Out.Cr(X, Y), TPlanes::Untouched);
    }
}
