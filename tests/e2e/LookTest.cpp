// The look of real frames, judged in pictures: what glows and where, and the sun's outline.
//
// The cases read frames of the real program run on copies of the assets, some of them
// repainted so that a body can be found by its colour alone: a texture rewritten in one pure
// colour, the mirror teapot's shader made to paint it magenta, the glow source's shader made
// to give nothing. The glow of a frame is the difference between a run with the glow and one
// without it, with everything else the same. A frame costs the same whatever is painted, so
// the cases share their runs, and the runs go side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/writers/TgaWriter.h"
#include "platform/Screenshot.h"
#include "tests/support/ProgramHarness.h"

namespace {

constexpr int Width = 640, Height = 360;
constexpr int FrameBoundMs = 600000;

// Frames: 300 shows pale Uranus and the sun from afar, 1150 the mirror teapot near the
// camera, 1250 the planets racing, 1714 the resting view.
constexpr int PaleFrame = 300, MirrorFrame = 1150, FastFrame = 1250, RestFrame = 1714;

// A texture of one colour; alpha 2 (of 255) makes it light-giving, as the sun's is.
void PaintTexture(const TAssetsCopy& Assets, const std::string& Name, uint8_t R, uint8_t G, uint8_t B,
                  bool GivesLight) {
  const int Side = 64, Channels = GivesLight ? 4 : 3;
  std::vector<uint8_t> Pixels(static_cast<size_t>(Side) * Side * Channels);
  for (size_t I = 0; I < Pixels.size(); I += Channels) {
    Pixels[I] = R;
    Pixels[I + 1] = G;
    Pixels[I + 2] = B;
    if (GivesLight) Pixels[I + 3] = 2;
  }
  TTgaOptions Options;
  WriteTgaFile(Assets.File(Name), Side, Side, Channels, Pixels.data(), Options);
}

void WriteShader(const TAssetsCopy& Assets, const std::string& Name, const std::string& Body) {
  std::ofstream(Assets.File(Name)) << "void main() { " << Body << " }\n";
}

void NoGlow(const TAssetsCopy& Assets) { WriteShader(Assets, "bloom.frag", "gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);"); }

// One run of the program saving the named frames, on a screen of its own. Runs start at
// once and are read when they end, so the runs a test needs go side by side.
class TShoot {
 public:
  TShoot(const TAssetsCopy& Assets, std::vector<int> Frames, int W = Width, int H = Height)
      : Assets_(Assets), Frames_(std::move(Frames)), Server_(false, W, H) {
    EXPECT_TRUE(Server_.Ready()) << Server_.Error();
    std::string List;
    for (int F : Frames_) List += (List.empty() ? "" : ",") + std::to_string(F);
    TChild::TOptions Options = ProgramRunOptions(Server_.Display(), Assets_.Path());
    Options.StderrFile = Assets_.File("stderr.txt");
    Program_ = std::make_unique<TChild>(
        std::vector<std::string>{OrreryBinary(), "--screenshot", "f-%d.png", "--screenshot-frames", List}, Options);
  }

  // Waits for the end of the run; its frames, by frame number.
  std::map<int, TRgbImage> Frames() {
    int Status = -1;
    EXPECT_TRUE(Program_->WaitExit(FrameBoundMs, Status)) << "the program did not end";
    EXPECT_EQ(Status, 0) << ReadTextFile(Assets_.File("stderr.txt"));
    std::map<int, TRgbImage> Shots;
    for (int F : Frames_) Shots[F] = ReadPng(Assets_.File("f-" + std::to_string(F) + ".png"));
    return Shots;
  }

 private:
  const TAssetsCopy& Assets_;
  std::vector<int> Frames_;
  TXServer Server_;
  std::unique_ptr<TChild> Program_;
};

using TMask = std::vector<bool>;
using TPixelTest = std::function<bool(int R, int G, int B)>;

TMask MaskOf(const TRgbImage& Image, const TPixelTest& Test) {
  TMask Mask(static_cast<size_t>(Image.Width) * Image.Height);
  for (size_t I = 0; I < Mask.size(); ++I)
    Mask[I] = Test(Image.Pixels[I * 3], Image.Pixels[I * 3 + 1], Image.Pixels[I * 3 + 2]);
  return Mask;
}

int Count(const TMask& Mask) { return static_cast<int>(std::count(Mask.begin(), Mask.end(), true)); }

// Pixels at a distance from the mask between Inner and Outer (chessboard distance).
TMask RingAround(const TMask& Mask, int Inner, int Outer) {
  TMask Ring(Mask.size());
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      int Nearest = Outer + 1;
      for (int DY = -Outer; DY <= Outer; ++DY)
        for (int DX = -Outer; DX <= Outer; ++DX) {
          const int PX = X + DX, PY = Y + DY;
          if (PX < 0 || PY < 0 || PX >= Width || PY >= Height || !Mask[static_cast<size_t>(PY * Width + PX)]) continue;
          Nearest = std::min(Nearest, std::max(std::abs(DX), std::abs(DY)));
        }
      Ring[static_cast<size_t>(Y * Width + X)] = Nearest >= Inner && Nearest <= Outer;
    }
  return Ring;
}

// The glow's brightest channel at each pixel: with glow minus without, never below 0.
std::vector<int> GlowOf(const TRgbImage& With, const TRgbImage& Without) {
  std::vector<int> Glow(static_cast<size_t>(With.Width) * With.Height);
  for (size_t I = 0; I < Glow.size(); ++I) {
    int Most = 0;
    for (int C = 0; C < 3; ++C) Most = std::max(Most, int(With.Pixels[I * 3 + C]) - int(Without.Pixels[I * 3 + C]));
    Glow[I] = Most;
  }
  return Glow;
}

double MeanOver(const std::vector<int>& Values, const TMask& Mask) {
  double Sum = 0;
  int N = 0;
  for (size_t I = 0; I < Values.size(); ++I)
    if (Mask[I]) {
      Sum += Values[I];
      ++N;
    }
  return N ? Sum / N : 0;
}

bool Pure(int Main, int A, int B) { return Main > 50 && A * 4 < Main && B * 4 < Main; }

class Look : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramBuilt()) GTEST_SKIP() << "the program and its assets are not built";
    if (!HaveTools({"Xvfb"})) GTEST_SKIP() << "Xvfb is missing";
  }
};

// Whether the glow round Body (from the painted run) is there or not: its mean over a ring 3
// to 12 pixels out, with the glow minus without.
void CheckGlowRound(const char* What, const TMask& Body, const TRgbImage& With, const TRgbImage& Without, bool Glows) {
  ASSERT_GT(Count(Body), 30) << "not in sight";
  const TMask Ring = RingAround(Body, 3, 12);
  const double Glow = MeanOver(GlowOf(With, Without), Ring);
  ::testing::Test::RecordProperty(std::string("GlowRound ") + What, std::to_string(Glow));
  if (Glows)
    EXPECT_GT(Glow, 6.0);
  else
    EXPECT_LT(Glow, 3.0);
}

// Green, light-giving Saturn's glow is centred on it, not where it stood scene draws before.
void CheckGlowOnSaturn(const TRgbImage& Lit, const TRgbImage& Plain) {
  const TMask Body = MaskOf(Plain, [](int R, int G, int B) { return Pure(G, R, B); });
  ASSERT_GT(Count(Body), 20) << "Saturn is not in sight";
  double BX = 0, BY = 0;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      if (Body[static_cast<size_t>(Y * Width + X)]) {
        BX += X;
        BY += Y;
      }
  const double N = Count(Body);
  BX /= N;
  BY /= N;
  // Saturn's glow is green, the sun's orange: each pixel within reach of the blur round the
  // body counts by its added green beyond its added red. The sun and its surroundings are
  // left out, where red saturates and only green can still grow.
  const double Reach = 40;
  double GX = 0, GY = 0, GW = 0;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const size_t I = static_cast<size_t>(Y * Width + X);
      if (std::hypot(X - BX, Y - BY) > Reach || Plain.Pixels[I * 3] > 230) continue;
      const int Green = int(Lit.Pixels[I * 3 + 1]) - int(Plain.Pixels[I * 3 + 1]);
      const int Red = int(Lit.Pixels[I * 3]) - int(Plain.Pixels[I * 3]);
      const double W = std::max(0, Green - Red);
      GX += W * X;
      GY += W * Y;
      GW += W;
    }
  ASSERT_GT(GW, 1000.0) << "Saturn does not glow";
  const double Off = std::hypot(GX / GW - BX, GY / GW - BY);
  ::testing::Test::RecordProperty("GlowOffCentrePixels", std::to_string(Off));
  EXPECT_LT(Off, 4.0) << "body at " << BX << ", " << BY << "; glow at " << GX / GW << ", " << GY / GW;
}

// At the resting view the sun's outline is a circle: every pixel of its edge within one
// pixel of the best-fitting circle. Image is the sun painted red, without the glow, at
// 1280 x 720.
void CheckRoundSun(const TRgbImage& Image) {
  const int W = Image.Width, H = Image.Height;
  ASSERT_EQ(W, 1280);
  ASSERT_EQ(H, 720);
  const TMask Sun = MaskOf(Image, [](int R, int G, int B) { return Pure(R, G, B); });
  auto At = [&](int X, int Y) { return X >= 0 && Y >= 0 && X < W && Y < H && Sun[static_cast<size_t>(Y * W + X)]; };
  // Edge pixels: in the sun, with a neighbour outside it. Circle fitted by least squares
  // (x^2 + y^2 + D x + E y + F = 0).
  std::vector<std::pair<double, double>> Edge;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      if (At(X, Y) && (!At(X - 1, Y) || !At(X + 1, Y) || !At(X, Y - 1) || !At(X, Y + 1))) Edge.push_back({X, Y});
  ASSERT_GT(Edge.size(), 300u) << "the sun is not in sight";
  double S[3][4] = {};
  for (const auto& P : Edge) {
    const double Row[3] = {P.first, P.second, 1}, Rhs = -(P.first * P.first + P.second * P.second);
    for (int I = 0; I < 3; ++I) {
      for (int J = 0; J < 3; ++J) S[I][J] += Row[I] * Row[J];
      S[I][3] += Row[I] * Rhs;
    }
  }
  for (int I = 0; I < 3; ++I)
    for (int K = I + 1; K < 3; ++K) {
      const double F = S[K][I] / S[I][I];
      for (int J = I; J < 4; ++J) S[K][J] -= F * S[I][J];
    }
  double Sol[3];
  for (int I = 2; I >= 0; --I) {
    double V = S[I][3];
    for (int J = I + 1; J < 3; ++J) V -= S[I][J] * Sol[J];
    Sol[I] = V / S[I][I];
  }
  const double CX = -Sol[0] / 2, CY = -Sol[1] / 2, R = std::sqrt(CX * CX + CY * CY - Sol[2]);
  double Worst = 0;
  for (const auto& P : Edge) Worst = std::max(Worst, std::fabs(std::hypot(P.first - CX, P.second - CY) - R));
  ::testing::Test::RecordProperty("OutlineDeviationPixels", std::to_string(Worst));
  EXPECT_GT(R, 100.0);
  EXPECT_LE(Worst, 1.0) << "radius " << R << " at " << CX << ", " << CY;
}

// A mask of the glow runs' size from one of twice the size: a pixel is in when at least two
// of the four it covers are.
TMask Halved(const TMask& Big) {
  TMask Small(static_cast<size_t>(Width) * Height);
  const size_t BigWidth = 2 * Width;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const size_t I = 2 * static_cast<size_t>(Y) * BigWidth + 2 * X;
      Small[static_cast<size_t>(Y) * Width + X] = Big[I] + Big[I + 1] + Big[I + BigWidth] + Big[I + BigWidth + 1] >= 2;
    }
  return Small;
}

// Every look case from three runs side by side, each run taken to the last frame any case
// needs. In the run with the glow and the one without, Uranus is painted pale and Saturn
// green and light-giving (640 x 360). The third, without the glow and at 1280 x 720, paints
// the sun red, Uranus blue and the mirror magenta: the bodies' masks come from it, halved to
// the glow runs' size, and so does the resting sun's outline.
//   - frame 300: pale Uranus gives no glow round itself, the sun does;
//   - frame 1150: the mirror teapot gives none;
//   - frame 1250, the planets racing: Saturn's glow lies on its body, not where it stood
//     seven scene draws before;
//   - frame 1714, the resting view: the sun's outline is round.
// The cases do not disturb each other: Saturn stands far from Uranus at frame 300 and from
// the teapot at frame 1150, Uranus is white, which the green-beyond-red measure of Saturn's
// glow does not count, and the colours of the third run are none of the sun's red.
TEST_F(Look, WhatGlowsWhereAndTheSunAtRestIsRound) {
  TAssetsCopy With, Without, Painted;
  ASSERT_TRUE(With.Ready() && Without.Ready() && Painted.Ready());
  for (const TAssetsCopy* Copy : {&With, &Without}) {
    PaintTexture(*Copy, "uranus.tga", 245, 245, 245, false);
    PaintTexture(*Copy, "saturn.tga", 0, 255, 0, true);
  }
  NoGlow(Without);
  NoGlow(Painted);
  PaintTexture(Painted, "uranus.tga", 0, 0, 255, false);
  PaintTexture(Painted, "sun.tga", 255, 0, 0, true);
  WriteShader(Painted, "cube.frag", "gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);");
  std::map<int, TRgbImage> A, B, M;
  {
    TShoot RunA(With, {PaleFrame, MirrorFrame, FastFrame}), RunB(Without, {PaleFrame, MirrorFrame, FastFrame}),
        RunM(Painted, {PaleFrame, MirrorFrame, RestFrame}, 2 * Width, 2 * Height);
    A = RunA.Frames();
    B = RunB.Frames();
    M = RunM.Frames();
  }

  struct TCase {
    const char* What;
    int Frame;
    TPixelTest Test;
    bool Glows;
  };
  const TCase Cases[] = {
      {"pale Uranus", PaleFrame, [](int R, int G, int B) { return Pure(B, R, G); }, false},
      {"the sun", PaleFrame, [](int R, int G, int B) { return Pure(R, G, B); }, true},
      {"the mirror teapot", MirrorFrame, [](int R, int G, int B) { return R > 200 && B > 200 && G < 60; }, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    CheckGlowRound(Case.What, Halved(MaskOf(M[Case.Frame], Case.Test)), A[Case.Frame], B[Case.Frame], Case.Glows);
  }
  {
    SCOPED_TRACE("Saturn in the fast window");
    CheckGlowOnSaturn(A[FastFrame], B[FastFrame]);
  }
  SCOPED_TRACE("the sun at rest");
  CheckRoundSun(M[RestFrame]);
}

}  // namespace
