// Small image files that claim huge pictures or endless scans, through the real program:
// `orrery --inspect` and a scene whose texture is such a file refuse them, naming the limit,
// and the process never grows past 512 MB (its peak resident size, as the kernel counts it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/support/HostileJpegs.h"

namespace {

constexpr long MaxResidentKb = 512 * 1024;
constexpr int ExitBoundSeconds = 120;  // only keeps a hung program from hanging the suite

struct TMeasuredRun {
  bool Exited = false;
  int Status = -1;
  long PeakKb = 0;
};

// Runs Argv in Dir with Env added, output to Out; waits for it and reads its peak resident
// size from the kernel's account of it. A run past the bound is killed.
TMeasuredRun RunMeasured(const std::vector<std::string>& Argv, const std::string& Dir,
                         const std::vector<std::string>& Env, const std::string& Out) {
  TMeasuredRun Run;
  const pid_t Pid = fork();
  if (Pid == 0) {
    if (chdir(Dir.c_str()) != 0) _exit(126);
    for (const std::string& Entry : Env) putenv(const_cast<char*>(Entry.c_str()));
    const int File = open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (File >= 0) {
      dup2(File, 1);
      dup2(File, 2);
    }
    std::vector<char*> Args;
    for (const std::string& A : Argv) Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    alarm(ExitBoundSeconds);
    execv(Args[0], Args.data());
    _exit(127);
  }
  if (Pid < 0) return Run;
  int WaitStatus = 0;
  rusage Usage{};
  if (wait4(Pid, &WaitStatus, 0, &Usage) != Pid) return Run;
  Run.Exited = WIFEXITED(WaitStatus);
  Run.Status = Run.Exited ? WEXITSTATUS(WaitStatus) : 128 + WTERMSIG(WaitStatus);
  Run.PeakKb = Usage.ru_maxrss;
  return Run;
}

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
  const TMeasuredRun Run = RunMeasured({OrreryBinary(), "--inspect", "hostile.jpg", "scans.jpg", "big.tga"},
                                       Dir.Path(), {"SDL_AUDIODRIVER=dummy"}, Dir.File("out.txt"));
  const std::string Out = ReadTextFile(Dir.File("out.txt"));
  EXPECT_TRUE(Run.Exited) << "status " << Run.Status << "\n" << Out;
  EXPECT_EQ(Run.Status, 1) << Out;
  EXPECT_LT(Run.PeakKb, MaxResidentKb) << Out;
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
  const TMeasuredRun Run =
      RunMeasured({OrreryBinary(), "--frames", "2"}, Assets.Path(),
                  {"DISPLAY=" + Server.Display(), "SDL_AUDIODRIVER=dummy"}, Assets.File("out.txt"));
  const std::string Out = ReadTextFile(Assets.File("out.txt"));
  EXPECT_TRUE(Run.Exited) << "status " << Run.Status << "\n" << Out;
  EXPECT_EQ(Run.Status, 0) << Out;
  EXPECT_LT(Run.PeakKb, MaxResidentKb) << Out;
  EXPECT_NE(Out.find("Couldn't load JPG - \"earth.jpg\": the picture is 30000x30000 pixels"), std::string::npos)
      << Out;
}

}  // namespace
