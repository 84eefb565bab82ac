// How steady the picture is: each frame drawn at W x H against the same frame drawn at
// 2W x 2H and averaged down 2:1 (every pixel the mean of its 2 x 2 block, as an area
// scaler does at exactly half size). A texture minified without filtering aliases
// differently at the two sizes (moire, crawling patterns), a filtered one agrees with
// itself; the PSNR of the two pictures says how far they agree, higher is steadier.
//
//   bench_consistency [WxH [FRAME,FRAME,...]]   in the folder that holds the assets
//                                               (default 1280x720 and frames
//                                               1,300,600,1000,1400,1714)
//
// The program beside this one draws both sizes off screen (no display is used), so the
// figure does not depend on the screen's size. Prints each frame's PSNR and the worst.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Screenshot.h"
#include "tests/support/ImageCompare.h"

namespace fs = std::filesystem;

namespace {

constexpr double GoalDb = 38;

std::string ProgramBesideThis() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "orrery").string();
}

// Runs the program with Args, off screen and silent, its output thrown away; its status.
int RunProgram(const std::vector<std::string>& Args) {
  const std::string Program = ProgramBesideThis();
  const pid_t Child = fork();
  if (Child == 0) {
    unsetenv("DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    std::vector<std::string> Copy = Args;
    std::vector<char*> Argv{const_cast<char*>(Program.c_str())};
    for (std::string& A : Copy) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    execv(Program.c_str(), Argv.data());
    _exit(127);
  }
  int Status = 0;
  if (Child < 0 || waitpid(Child, &Status, 0) != Child) return -1;
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// Each output pixel the rounded mean of the 2 x 2 block it covers.
TRgbImage HalveByArea(const TRgbImage& Image) {
  TRgbImage Half;
  Half.Width = Image.Width / 2;
  Half.Height = Image.Height / 2;
  Half.Pixels.resize(static_cast<size_t>(Half.Width) * Half.Height * 3);
  const size_t Row = static_cast<size_t>(Image.Width) * 3;
  for (int Y = 0; Y < Half.Height; ++Y)
    for (int X = 0; X < Half.Width; ++X)
      for (int C = 0; C < 3; ++C) {
        const uint8_t* P = &Image.Pixels[2 * Y * Row + 6 * X + C];
        const int Sum = P[0] + P[3] + P[Row] + P[Row + 3];
        Half.Pixels[(static_cast<size_t>(Y) * Half.Width + X) * 3 + C] = uint8_t((Sum + 2) / 4);
      }
  return Half;
}

std::string Picture(const std::string& Folder, const std::string& Kind, int Frame) {
  char Name[32];
  std::snprintf(Name, sizeof Name, "%s-%04d.png", Kind.c_str(), Frame);
  return Folder + "/" + Name;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Args(argv + 1, argv + argc);
  if (!Args.empty() && (Args[0] == "--help" || Args[0] == "-h")) {
    std::printf("usage: bench_consistency [WxH [FRAME,FRAME,...]]\n"
                "  in the folder that holds the assets; default 1280x720 and frames "
                "1,300,600,1000,1400,1714\n");
    return 0;
  }
  int Width = 1280, Height = 720;
  if (!Args.empty() && std::sscanf(Args[0].c_str(), "%dx%d", &Width, &Height) != 2) {
    std::fprintf(stderr, "bench_consistency: \"%s\" is no size WxH\n", Args[0].c_str());
    return 2;
  }
  const std::string FrameList = Args.size() > 1 ? Args[1] : "1,300,600,1000,1400,1714";
  std::vector<int> Frames;
  std::stringstream List(FrameList);
  for (std::string Item; std::getline(List, Item, ',');) Frames.push_back(std::atoi(Item.c_str()));

  char FolderTemplate[] = "/tmp/bench-consistency-XXXXXX";
  if (!mkdtemp(FolderTemplate)) {
    std::perror("bench_consistency: mkdtemp");
    return 1;
  }
  const std::string Folder = FolderTemplate;
  struct TRemove {
    std::string Folder;
    ~TRemove() { fs::remove_all(Folder); }
  } RemoveFolder{Folder};

  const auto Draw = [&](const char* Kind, int W, int H) {
    const std::string Size = std::to_string(W) + "x" + std::to_string(H);
    const int Status = RunProgram({"--size", Size, "--screenshot", Folder + "/" + Kind + "-%04d.png",
                                   "--screenshot-frames", FrameList});
    if (Status != 0) std::fprintf(stderr, "bench_consistency: the program ended with status %d at %s\n", Status, Size.c_str());
    return Status == 0;
  };
  std::printf("bench_consistency: %d x %d against %d x %d halved, frames %s\n", Width, Height,
              2 * Width, 2 * Height, FrameList.c_str());
  std::fflush(stdout);
  if (!Draw("small", Width, Height) || !Draw("large", 2 * Width, 2 * Height)) return 1;

  double Worst = 1e9;
  for (const int Frame : Frames) {
    const double Db = Psnr(ReadPng(Picture(Folder, "small", Frame)),
                           HalveByArea(ReadPng(Picture(Folder, "large", Frame))));
    Worst = std::min(Worst, Db);
    std::printf("  frame %5d   %6.2f dB\n", Frame, Db);
  }
  std::printf("  worst         %6.2f dB   goal %.0f dB: %s\n", Worst, GoalDb, Worst >= GoalDb ? "met" : "NOT MET");
  return 0;
}
