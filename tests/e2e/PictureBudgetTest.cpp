// The scene's memory budget for pictures: a data folder whose every picture (the models'
// textures and the room's two bitmaps) is a valid 4096 x 4096 file, as large as the readers
// take, loads with each picture scaled down to what the scene shows, a note for each, and a
// peak resident size under 1 GB. (Before the budget the same folder took 1.6 GB.)
//
// Part of the deep tier (mk/robustness.mk runs it with ORRERY_DEEP_TESTS=1 on the normal
// build): writing half a gigabyte of pictures and loading them takes about half a minute, and
// under the sanitizers the peak would measure their shadow memory instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/JpegWriter.h"
#include "assets/writers/TgaWriter.h"
#include "platform/PictureScaling.h"
#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitBoundMs = 300000;
constexpr int Side = 4096;
constexpr long BudgetKb = 1024L * 1024L;

TEST(PictureBudget, EveryPictureAtTheLargestSizeStaysUnderOneGigabyte) {
  const char* Deep = std::getenv("ORRERY_DEEP_TESTS");
  if (!Deep || std::string(Deep) != "1") GTEST_SKIP() << "deep tier only (ORRERY_DEEP_TESTS=1, make test-sanitize)";
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  // A pattern with detail at every scale, so that no encoder makes it trivially small.
  std::vector<uint8_t> Rgb(size_t(Side) * Side * 3);
  for (int Y = 0; Y < Side; ++Y)
    for (int X = 0; X < Side; ++X) {
      uint8_t* Pixel = &Rgb[(size_t(Y) * Side + X) * 3];
      Pixel[0] = uint8_t(X ^ Y);
      Pixel[1] = uint8_t((X >> 4) * 16);
      Pixel[2] = uint8_t((Y >> 4) * 16);
    }
  std::vector<std::string> Pictures;
  for (const auto& Entry : fs::directory_iterator(Assets.Path())) {
    const std::string Name = Entry.path().filename(), Extension = Entry.path().extension();
    const std::string Path = Entry.path();
    if (Extension == ".jpg") WriteJpegFile(Path, Side, Side, 3, Rgb.data());
    else if (Extension == ".bmp") WriteBmp24File(Path, Side, Side, Rgb.data());
    else if (Extension == ".tga") WriteTgaFile(Path, Side, Side, 3, Rgb.data(), TTgaOptions{true});
    else continue;
    Pictures.push_back(Name);
  }
  ASSERT_GE(Pictures.size(), 16u);
  std::vector<uint8_t>().swap(Rgb);

  const TProgramRun Run = RunProgram("", Assets.Path(), {"--frames", "2", "--size", "320x180", "--screenshot", "shot.png"},
                                     ExitBoundMs);
  EXPECT_EQ(Run.Status, 0) << Run.Stderr;
  EXPECT_LE(Run.PeakResidentKb, BudgetKb) << "peak resident size " << Run.PeakResidentKb << " kB";
  const std::string Note = " is 4096 x 4096 pixels, more than the scene shows: scaled down to " +
                           std::to_string(SceneTextureSide) + " x " + std::to_string(SceneTextureSide) + " at load";
  for (const std::string& Name : Pictures)
    EXPECT_NE(Run.Stderr.find("\"" + Name + "\"" + Note), std::string::npos) << Name << "\n" << Run.Stderr;
}

}  // namespace
