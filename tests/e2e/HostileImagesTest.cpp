// Small image files that claim huge pictures or endless scans, through the real program:
// `orrery --inspect` and a scene whose texture is such a file refuse them, naming the limit,
// and the process never grows past 512 MB (its peak resident size, as the kernel counts it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ProgramHarness.h"
#include "tests/support/HostileJpegs.h"

namespace {

constexpr long MaxResidentKb = 512 * 1024;
constexpr int ExitBoundMs = 120000;  // only keeps a hung program from hanging the suite

// A run-length TGA of 4097 x 4096 pixels, one more row than a texture may hold, in runs of
// 128 pixels: 524 kB.
std::vector<uint8_t> TgaJustBeyondTheLimit() {
  std::vector<uint8_t> Bytes = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x10, 0x00, 0x10, 24, 0};
  for (int Run = 0; Run < 4097 * 4096 / 128; ++Run) Bytes.insert(Bytes.end(), {0xFF, 1, 2, 3});
  return Bytes;
}

TEST(HostileImages, InspectRefusesThemWithinBoundedMemory) {
  TTempDir Dir;
  Dir.Write("hostile.jpg", JpegClaimingSize(30000, 30000, 400000));
  Dir.Write("scans.jpg", JpegWithScans(5000));
  Dir.Write("big.tga", TgaJustBeyondTheLimit());
  const TProgramRun Run =
      RunProgram("", Dir.Path(), {"--inspect", "hostile.jpg", "scans.jpg", "big.tga"}, ExitBoundMs);
  const std::string Out = Run.Stdout + Run.Stderr;
  EXPECT_EQ(Run.Status, 1) << "not a clean refusal (-1: stopped after the bound; 128 + N: signal N)\n" << Out;
  EXPECT_LT(Run.PeakResidentKb, MaxResidentKb) << Out;
  EXPECT_NE(Out.find("hostile.jpg: error: Couldn't load JPG - \"hostile.jpg\": the picture is 30000x30000 pixels, "
                     "wider or taller than the largest texture side of "),
            std::string::npos)
      << Out;
  EXPECT_NE(Out.find("scans.jpg: error: Couldn't load JPG - \"scans.jpg\": the file has more than 100 scans"),
            std::string::npos)
      << Out;
  EXPECT_NE(Out.find("big.tga: error: Couldn't load \"big.tga\": the picture is 4097x4096 pixels, more than the "
                     "16777216 pixels a texture may hold."),
            std::string::npos)
      << Out;
}

// The scene itself, with the Earth's texture swapped for the hostile file: the Earth goes
// without its texture, the rest runs, and memory stays bounded.
TEST(HostileImages, TheSceneGoesOnWithoutTheTextureWithinBoundedMemory) {
  if (!HaveTools({"Xvfb"})) GTEST_SKIP() << "Xvfb is missing";
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  TXServer Server(false);
  ASSERT_TRUE(Server.Ready()) << Server.Error();
  const std::vector<uint8_t> Hostile = JpegClaimingSize(30000, 30000, 400000);
  std::ofstream(Assets.File("earth.jpg"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Hostile.data()), std::streamsize(Hostile.size()));
  const TProgramRun Run = RunProgram(Server.Display(), Assets.Path(), {"--frames", "2"}, ExitBoundMs);
  const std::string Out = Run.Stdout + Run.Stderr;
  EXPECT_EQ(Run.Status, 0) << "-1: stopped after the bound; 128 + N: signal N\n" << Out;
  EXPECT_LT(Run.PeakResidentKb, MaxResidentKb) << Out;
  EXPECT_NE(Out.find("Couldn't load JPG - \"earth.jpg\": the picture is 30000x30000 pixels"), std::string::npos)
      << Out;
}

}  // namespace
