// Whole frames from the real program on a private Xvfb screen: the glow around the sun, and
// golden frames along the camera tour. Motion is per frame, so a frame number fixes the
// picture. To write new references after a deliberate change of the picture, run with
// ORRERY_UPDATE_GOLDEN=1 and commit them with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "models/Unit3DS.h"
#include "platform/Screenshot.h"
#include "tests/render/RenderFixtures.h"
#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

namespace {

#define SKIP_WITHOUT_PROGRAM()                                                              \
  do {                                                                                      \
    if (!ProgramBuilt()) GTEST_SKIP() << "build the orrery and assets targets first";       \
    if (!HaveTools({"Xvfb"})) GTEST_SKIP() << "Xvfb is missing";                            \
  } while (0)

// Runs the program in a copy of the assets (with Changes applied) on Screen, saving the
// final view of each frame in Frames; returns the pictures in the order of Frames.
std::vector<TRgbImage> Screenshots(const TXServer& Screen, const std::vector<int>& Frames,
                                   const std::vector<std::pair<std::string, std::string>>& Changes = {}) {
  TAssetsCopy Work;
  EXPECT_TRUE(Work.Ready());
  for (const auto& [Name, Text] : Changes) {
    std::ofstream File(Work.File(Name), std::ios::binary | std::ios::trunc);
    File << Text;
  }
  std::string List;
  for (int Frame : Frames) List += (List.empty() ? "" : ",") + std::to_string(Frame);
  const TProgramRun Run = RunProgram(
      Screen.Display(), Work.Path(),
      {"--screenshot", Work.File("frame-%d.png"), "--screenshot-frames", List},
      (120 + Frames.back()) * 1000);
  EXPECT_EQ(Run.Status, 0) << Run.Stderr;
  EXPECT_EQ(Run.Stderr.find("does not compile"), std::string::npos) << Run.Stderr;
  EXPECT_EQ(Run.Stderr.find("does not link"), std::string::npos) << Run.Stderr;
  std::vector<TRgbImage> Images;
  for (int Frame : Frames) {
    const std::string Shot = Work.File("frame-" + std::to_string(Frame) + ".png");
    Images.push_back(Run.Status == 0 && fs::exists(Shot) ? ReadPng(Shot) : TRgbImage());
  }
  return Images;
}

double Luminance(const TRgbImage& Image, int X, int Y) {
  const uint8_t* P = &Image.Pixels[(static_cast<size_t>(Y) * Image.Width + X) * 3];
  return 0.299 * P[0] + 0.587 * P[1] + 0.114 * P[2];
}

class WholeFrame : public GLTest {};

TEST_F(WholeFrame, TheSunGlowsBeyondItsDisc) {
  SKIP_WITHOUT_PROGRAM();
  const int Width = 960, Height = 540;
  TXServer Screen(false, Width, Height);
  ASSERT_TRUE(Screen.Ready()) << Screen.Error();
  const TRgbImage Glow = Screenshots(Screen, {1})[0];
  // A glow source that is black everywhere: the overlay then adds nothing.
  const TRgbImage Plain =
      Screenshots(Screen, {1}, {{"bloom.frag", "void main() { gl_FragColor = vec4(0.0); }\n"}})[0];
  ASSERT_EQ(Glow.Width, Width);
  ASSERT_EQ(Plain.Width, Width);

  // The sun stands at the origin, where the camera looks, 200 units away in the first frame.
  double Radius = 0;
  {
    TScopedWorkingDir Cwd(BuiltAssetsDir());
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

// Frames along the camera tour, all from one run: the start, the elevation swing, the end
// of phase A and the resting view.
TEST(GoldenFrames, AlongTheTourMatchTheReferences) {
  SKIP_WITHOUT_PROGRAM();
  TXServer Screen(false, 640, 360);
  ASSERT_TRUE(Screen.Ready()) << Screen.Error();
  const std::vector<int> Frames = {1, 300, 1000, 1714};
  const std::vector<TRgbImage> Images = Screenshots(Screen, Frames);
  const char* Update = std::getenv("ORRERY_UPDATE_GOLDEN");
  for (size_t K = 0; K < Frames.size(); ++K) {
    const TRgbImage& Image = Images[K];
    char Name[32];
    std::snprintf(Name, sizeof Name, "frame-%04d.png", Frames[K]);
    SCOPED_TRACE(Name);
    ASSERT_EQ(Image.Width, 640);
    ASSERT_EQ(Image.Height, 360);
    const std::string Reference = std::string(ORRERY_SOURCE_DIR) + "/tests/golden/" + Name;
    if (Update && std::string(Update) == "1") {
      WritePng(Reference, Image);
      std::printf("wrote %s\n", Reference.c_str());
      continue;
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
    EXPECT_LT(Total / Image.Pixels.size(), 0.3);
    EXPECT_LT(Far, Pixels / 1000);
  }
}

}  // namespace
