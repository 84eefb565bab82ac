// Whole frames from the real program on a private Xvfb screen: the glow around the sun, and
// golden frames along the camera tour. Motion is per frame, so a frame number fixes the
// picture. To write new references after a deliberate change of the picture, run with
// ORRERY_UPDATE_GOLDEN=1 and commit them with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "models/Unit3DS.h"
#include "platform/Screenshot.h"
#include "tests/render/ProgramRunner.h"
#include "tests/render/RenderFixtures.h"

namespace fs = std::filesystem;

namespace {

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

#define SKIP_WITHOUT_PROGRAM()                                                              \
  do {                                                                                      \
    if (ProgramPath().empty() || AssetsDir().empty())                                       \
      GTEST_SKIP() << "build the orrery and assets targets first";                          \
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is missing";                                     \
  } while (0)

// Runs Frames frames in a copy of the assets (with Changes applied) and returns the last
// final view.
TRgbImage Screenshot(const TPrivateScreen& Screen, int Frames,
                     const std::vector<std::pair<std::string, std::string>>& Changes = {}) {
  TTempDir Work;
  fs::copy(AssetsDir(), Work.Path(), fs::copy_options::recursive);
  for (const auto& [Name, Text] : Changes) Work.Write(Name, Text);
  const std::string Shot = Work.File("frame.png");
  std::string Errors;
  const int Status = RunProgram(Screen.Display(), Work.Path(),
                                {"--frames", std::to_string(Frames), "--screenshot", Shot},
                                120 + Frames, Errors);
  EXPECT_EQ(Status, 0) << Errors;
  EXPECT_EQ(Errors.find("does not compile"), std::string::npos) << Errors;
  EXPECT_EQ(Errors.find("does not link"), std::string::npos) << Errors;
  if (Status != 0 || !fs::exists(Shot)) return {};
  return ReadPng(Shot);
}

double Luminance(const TRgbImage& Image, int X, int Y) {
  const uint8_t* P = &Image.Pixels[(static_cast<size_t>(Y) * Image.Width + X) * 3];
  return 0.299 * P[0] + 0.587 * P[1] + 0.114 * P[2];
}

class WholeFrame : public GLTest {};

TEST_F(WholeFrame, TheSunGlowsBeyondItsDisc) {
  SKIP_WITHOUT_PROGRAM();
  const int Width = 960, Height = 540;
  TPrivateScreen Screen(Width, Height);
  ASSERT_TRUE(Screen.Ready()) << Screen.Error();
  const TRgbImage Glow = Screenshot(Screen, 1);
  // A glow source that is black everywhere: the overlay then adds nothing.
  const TRgbImage Plain = Screenshot(Screen, 1, {{"bloom.frag", "void main() { gl_FragColor = vec4(0.0); }\n"}});
  ASSERT_EQ(Glow.Width, Width);
  ASSERT_EQ(Plain.Width, Width);

  // The sun stands at the origin, where the camera looks, 200 units away in the first frame.
  double Radius = 0;
  {
    TScopedWorkingDir Cwd(AssetsDir());
    T3DModel Sun;
    ASSERT_TRUE(Sun.LoadFromFile("sun.3ds"));
    for (const auto& Object : Sun.Objects)
      for (const auto& V : Object->Vertices)
        Radius = std::max(Radius, std::sqrt(double(V.X) * V.X + double(V.Y) * V.Y + double(V.Z) * V.Z));
  }
  ASSERT_GT(Radius, 0);
  const double Disc = std::tan(std::asin(Radius / 200)) / std::tan(3.14159265358979323846 / 6) * Height / 2;

  // Nothing gets darker, and a ring just outside the disc gets clearly brighter.
  double RingGlow = 0, RingPlain = 0;
  int RingPixels = 0;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      for (int C = 0; C < 3; ++C) {
        const size_t I = (static_cast<size_t>(Y) * Width + X) * 3 + C;
        ASSERT_GE(Glow.Pixels[I] + 1, Plain.Pixels[I]) << X << "," << Y;
      }
      const double R = std::hypot(X + 0.5 - Width / 2.0, Y + 0.5 - Height / 2.0);
      if (R > Disc * 1.1 + 2 && R < Disc * 1.1 + 14) {
        RingGlow += Luminance(Glow, X, Y);
        RingPlain += Luminance(Plain, X, Y);
        ++RingPixels;
      }
    }
  ASSERT_GT(RingPixels, 100);
  EXPECT_GT((RingGlow - RingPlain) / RingPixels, 12.0)
      << "ring at " << Disc << " px: " << RingGlow / RingPixels << " with the glow, "
      << RingPlain / RingPixels << " without";
  // Far from the sun the glow of the sun has faded: the corners stay almost as they were.
  double CornerDifference = 0;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 20; ++X) CornerDifference += Luminance(Glow, X, Y) - Luminance(Plain, X, Y);
  EXPECT_LT(CornerDifference / 400, 3.0);
}

// Frames along the camera tour: the start, the elevation swing, the end of phase A and the
// resting view.
class GoldenFrames : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    if (!ProgramPath().empty() && !AssetsDir().empty() && HaveXvfb())
      Screen = std::make_unique<TPrivateScreen>(640, 360);
  }
  static void TearDownTestSuite() { Screen.reset(); }
  static std::unique_ptr<TPrivateScreen> Screen;
};
std::unique_ptr<TPrivateScreen> GoldenFrames::Screen;

TEST_P(GoldenFrames, MatchTheReference) {
  SKIP_WITHOUT_PROGRAM();
  ASSERT_TRUE(Screen && Screen->Ready()) << (Screen ? Screen->Error() : "");
  const int Frame = GetParam();
  const TRgbImage Image = Screenshot(*Screen, Frame);
  ASSERT_EQ(Image.Width, 640);
  ASSERT_EQ(Image.Height, 360);
  char Name[32];
  std::snprintf(Name, sizeof Name, "frame-%04d.png", Frame);
  const std::string Reference = std::string(ORRERY_SOURCE_DIR) + "/tests/golden/" + Name;
  const char* Update = std::getenv("ORRERY_UPDATE_GOLDEN");
  if (Update && std::string(Update) == "1") {
    WritePng(Reference, Image);
    GTEST_SKIP() << "wrote " << Reference;
  }
  ASSERT_TRUE(fs::exists(Reference)) << Reference;
  const TRgbImage Want = ReadPng(Reference);
  ASSERT_EQ(Want.Width, Image.Width);
  ASSERT_EQ(Want.Height, Image.Height);
  // The same Mesa gives the same bytes; another CPU may round a little differently, and a
  // texel's rounding can move an edge by a pixel. Losing the glow alone moves the mean by
  // about 1.5 and several per cent of the pixels by more than 24 levels.
  double Total = 0;
  size_t Far = 0;
  for (size_t I = 0; I < Image.Pixels.size(); I += 3) {
    int Worst = 0;
    for (int C = 0; C < 3; ++C) {
      const int D = std::abs(int(Image.Pixels[I + C]) - int(Want.Pixels[I + C]));
      Total += D;
      Worst = std::max(Worst, D);
    }
    Far += Worst > 24;
  }
  const size_t Pixels = Image.Pixels.size() / 3;
  EXPECT_LT(Total / Image.Pixels.size(), 0.3) << Name;
  EXPECT_LT(Far, Pixels / 1000) << Name;
}

INSTANTIATE_TEST_SUITE_P(Tour, GoldenFrames, ::testing::Values(1, 300, 1000, 1714),
                         [](const auto& Info) { return "Frame" + std::to_string(Info.param); });

}  // namespace
