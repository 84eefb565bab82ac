// The look of real frames, judged in pictures: what glows and where, and the sun's outline.
//
// Each case runs the real program on a copy of the assets, some of them repainted so that a
// body can be found by its colour alone: a texture rewritten in one pure colour, the mirror
// teapot's shader made to paint it magenta, the glow source's shader made to give nothing.
// The glow of a frame is the difference between a run with the glow and one without it,
// with everything else the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/writers/TgaWriter.h"
#include "platform/Screenshot.h"
#include "tests/support/ProgramHarness.h"

namespace {

constexpr int Width = 640, Height = 360;
constexpr int FrameBoundMs = 600000;

// Frames: 300 shows pale Uranus and the sun from afar, 1150 the mirror teapot near the
// camera, 1250 the planets racing.
constexpr int PaleFrame = 300, MirrorFrame = 1150, FastFrame = 1250;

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

// The named frames of one run, by frame number.
std::map<int, TRgbImage> Shoot(const TAssetsCopy& Assets, const std::vector<int>& Frames, int W = Width,
                               int H = Height) {
  TXServer Server(false, W, H);
  EXPECT_TRUE(Server.Ready()) << Server.Error();
  std::string List;
  for (int F : Frames) List += (List.empty() ? "" : ",") + std::to_string(F);
  const TProgramRun Run = RunProgram(Server.Display(), Assets.Path(),
                                     {"--screenshot", "f-%d.png", "--screenshot-frames", List}, FrameBoundMs);
  EXPECT_EQ(Run.Status, 0) << Run.Stderr;
  std::map<int, TRgbImage> Shots;
  for (int F : Frames) Shots[F] = ReadPng(Assets.File("f-" + std::to_string(F) + ".png"));
  return Shots;
}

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

// Uranus painted pale, the sun as it is: the planet and the mirror teapot give no glow
// round themselves, the sun does. Masks come from a third run in which the sun is red,
// Uranus blue and the mirror magenta.
TEST_F(Look, OnlyWhatGivesLightGlows) {
  TAssetsCopy With, Without, Painted;
  ASSERT_TRUE(With.Ready() && Without.Ready() && Painted.Ready());
  for (const TAssetsCopy* Copy : {&With, &Without}) PaintTexture(*Copy, "uranus.tga", 245, 245, 245, false);
  NoGlow(Without);
  NoGlow(Painted);
  PaintTexture(Painted, "uranus.tga", 0, 0, 255, false);
  PaintTexture(Painted, "sun.tga", 255, 0, 0, true);
  WriteShader(Painted, "cube.frag", "gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);");
  const std::vector<int> Frames = {PaleFrame, MirrorFrame};
  auto A = Shoot(With, Frames), B = Shoot(Without, Frames), M = Shoot(Painted, Frames);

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
    const TMask Body = MaskOf(M[Case.Frame], Case.Test);
    ASSERT_GT(Count(Body), 30) << "not in sight";
    const TMask Ring = RingAround(Body, 3, 12);
    const double Glow = MeanOver(GlowOf(A[Case.Frame], B[Case.Frame]), Ring);
    RecordProperty(std::string("GlowRound ") + Case.What, std::to_string(Glow));
    if (Case.Glows)
      EXPECT_GT(Glow, 6.0);
    else
      EXPECT_LT(Glow, 3.0);
  }
}

// Saturn made light-giving (and green) in a copy: in the fast window its glow is centred
// on it, not where it stood seven scene draws before.
TEST_F(Look, InTheFastWindowTheGlowLiesOnItsBody) {
  TAssetsCopy With, Without;
  ASSERT_TRUE(With.Ready() && Without.Ready());
  for (const TAssetsCopy* Copy : {&With, &Without}) PaintTexture(*Copy, "saturn.tga", 0, 255, 0, true);
  NoGlow(Without);
  auto A = Shoot(With, {FastFrame}), B = Shoot(Without, {FastFrame});
  const TRgbImage& Lit = A[FastFrame];
  const TRgbImage& Plain = B[FastFrame];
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
  RecordProperty("GlowOffCentrePixels", std::to_string(Off));
  EXPECT_LT(Off, 4.0) << "body at " << BX << ", " << BY << "; glow at " << GX / GW << ", " << GY / GW;
}

// At the resting view the sun's outline is a circle: every pixel of its edge within one
// pixel of the best-fitting circle (the sun painted red, no glow, at 1280 x 720).
TEST_F(Look, TheSunAtRestIsRound) {
  TAssetsCopy Painted;
  ASSERT_TRUE(Painted.Ready());
  NoGlow(Painted);
  PaintTexture(Painted, "sun.tga", 255, 0, 0, true);
  const int W = 1280, H = 720, Frame = 1714;
  auto Shots = Shoot(Painted, {Frame}, W, H);
  const TRgbImage& Image = Shots[Frame];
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
  RecordProperty("OutlineDeviationPixels", std::to_string(Worst));
  EXPECT_GT(R, 100.0);
  EXPECT_LE(Worst, 1.0) << "radius " << R << " at " << CX << ", " << CY;
}

}  // namespace
