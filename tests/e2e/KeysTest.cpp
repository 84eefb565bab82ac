// The viewer's keys on the real program under its own Xvfb screen, driven with real X key
// events; what the window shows is read from the X server (tests/support/WindowCapture.h).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/writers/TgaWriter.h"
#include "platform/Screenshot.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/WindowCapture.h"

namespace fs = std::filesystem;

namespace {

// Bounds that only keep a hung program from hanging the suite; no speed is measured.
constexpr int ExitBoundMs = 60000;
// Long enough for a tick (30 ms) or two to have drawn what a key asked for.
constexpr useconds_t SettleUs = 400000;

using TGeometry = TWindowGeometry;

class KeysTest : public ::testing::Test {
 protected:
  void Start(bool WithWindowManager, int ScreenWidth, int ScreenHeight) {
    if (!HaveTools({"Xvfb", "xdotool", "xwininfo", "xprop", "wmctrl", "openbox"}))
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo, xprop, wmctrl or openbox is missing";
    ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
    Server = std::make_unique<TXServer>(WithWindowManager, ScreenWidth, ScreenHeight);
    ASSERT_TRUE(Server->Ready()) << Server->Error();
  }

  // The program on the test's screen, started in WorkingDir (the assets copy when ""),
  // FormClose traced on stderr; waits for its window.
  void Launch(const std::vector<std::string>& Args, const std::string& WorkingDir = "") {
    std::vector<std::string> Argv = {OrreryBinary()};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    TChild::TOptions Options =
        ProgramRunOptions(Server->Display(), WorkingDir.empty() ? Assets.Path() : WorkingDir);
    Options.SetEnv.push_back("ORRERY_TRACE=1");
    Options.StderrFile = Logs.File("stderr.txt");
    Program = std::make_unique<TChild>(Argv, Options);
    WaitFor([&] { return !(Id = FindWindow("Opengl")).empty(); });
    ASSERT_FALSE(Id.empty()) << "no window titled \"Opengl\"; stderr:\n" << Stderr();
    // The tour is seen moving before any key is sent: a slow start (the sanitizers' build, a
    // busy machine) can keep its first frame on screen for seconds, and a key sent then is
    // read only after the frames that were late.
    TRgbImage First;
    WaitFor([&] { return (First = Capture()).Width > 0; });
    ASSERT_TRUE(WaitFor([&] { return !(Capture().Pixels == First.Pixels); })) << "the tour does not move";
  }

  std::string Stderr() const { return ReadTextFile(Logs.File("stderr.txt")); }

  std::string FindWindow(const std::string& Name) { return FindViewableWindow(Server->Display(), Name); }

  TGeometry Geometry() { return WindowGeometry(Server->Display(), Id); }

  // Presses Keys (xdotool's names) in the program's window, then lets a tick draw.
  void Press(const std::string& Keys) {
    ASSERT_EQ(RunTool(Server->Display(), "xdotool windowfocus --sync " + Id + " key " + Keys), 0) << Keys;
    usleep(SettleUs);
  }

  TRgbImage Capture() { return CaptureWindow(Server->Display(), Id); }

  // The picture once two captures a settling time apart agree (an empty image if they never
  // do within BoundMs). A key is read between frames, and a slow build (the sanitizers') may
  // still be presenting the frame before it when a fixed wait ends.
  TRgbImage HeldPicture(int BoundMs = 10000) {
    TRgbImage Held;
    const bool Holds = WaitFor([&] {
      const TRgbImage Before = Capture();
      usleep(SettleUs);
      Held = Capture();
      return Held.Width > 0 && Held.Pixels == Before.Pixels;
    }, BoundMs);
    return Holds ? Held : TRgbImage{};
  }

  // Waits for the program to end; its status.
  int ExitStatus() {
    int Status = -1;
    EXPECT_TRUE(Program->WaitExit(ExitBoundMs, Status)) << "the program did not end";
    return Status;
  }

  TAssetsCopy Assets;
  TTempDir Logs;
  std::unique_ptr<TXServer> Server;
  std::unique_ptr<TChild> Program;
  std::string Id;
};

// The number of pixels in the Width x Height box at (X, Y) that differ between A and B.
int DifferingPixels(const TRgbImage& A, const TRgbImage& B, int X0, int Y0, int W, int H) {
  int Count = 0;
  for (int Y = Y0; Y < Y0 + H; ++Y)
    for (int X = X0; X < X0 + W; ++X) {
      const size_t I = (static_cast<size_t>(Y) * A.Width + X) * 3;
      Count += !std::equal(&A.Pixels[I], &A.Pixels[I] + 3, &B.Pixels[I]);
    }
  return Count;
}

// Paused, the picture holds and the steering keys are still read; F1 lays the keys over it
// until the next key; the save key writes the picture on screen, named by its frame, in the
// folder the program was started in (not the data folder), never over a file; a step moves
// one frame, a step back shows that frame again, Page Up and Page Down move 333 frames, Home
// goes to frame 1; Space resumes, and q ends the run with status 0.
TEST_F(KeysTest, PausedTourHoldsStepsSeeksAndSavesNewFiles) {
  Start(false, 640, 400);
  TTempDir StartFolder;
  StartFolder.Write("orrery-0001.png", std::string("not mine"));
  Launch({"--size", "320x180", "--data", Assets.Path()}, StartFolder.Path());

  Press("space");
  const TRgbImage A = HeldPicture();
  ASSERT_EQ(A.Width, 320) << "the picture never held after Space";
  usleep(1000000);
  const TRgbImage B = Capture();
  EXPECT_TRUE(A.Pixels == B.Pixels) << "the picture moved while paused";

  // What a key asks for is drawn at a tick soon after it: each check waits for its picture.
  const auto CornerShowsOverlay = [&] { return DifferingPixels(Capture(), B, 0, 0, 100, 60) > 500; };
  const auto ShowsB = [&] { return Capture().Pixels == B.Pixels; };
  Press("F1");
  EXPECT_TRUE(WaitFor(CornerShowsOverlay, 5000)) << "no overlay in the top-left corner";
  EXPECT_EQ(DifferingPixels(Capture(), B, 200, 120, 120, 60), 0) << "the overlay reaches the lower right";
  Press("x");
  EXPECT_TRUE(WaitFor(ShowsB, 5000)) << "the overlay stayed after the next key";
  Press("h");
  EXPECT_TRUE(WaitFor(CornerShowsOverlay, 5000)) << "h shows no overlay";
  Press("h");
  EXPECT_TRUE(WaitFor(ShowsB, 5000)) << "h did not take the overlay away";

  // Each save, in order: the key that leads to it and the file it must make.
  struct TSave {
    const char* Keys;
    const char* File;
  };
  const TSave Saves[] = {
      {"Home F12", "orrery-0001-2.png"}, {"Right s", "orrery-0002.png"},   {"Left F12", "orrery-0001-3.png"},
      {"Prior F12", "orrery-0334.png"},  {"Next F12", "orrery-0001-4.png"}, {"period period s", "orrery-0003.png"},
      {"comma comma F12", "orrery-0001-5.png"},
  };
  int Said = 0;
  for (const TSave& Save : Saves) {
    SCOPED_TRACE(Save.Keys);
    Press(Save.Keys);
    ++Said;
    ASSERT_TRUE(WaitFor([&] { return CountOf(Stderr(), " saved as ") >= Said; }, 10000)) << Stderr();
    EXPECT_TRUE(fs::exists(StartFolder.File(Save.File))) << Stderr();
  }
  EXPECT_EQ(ReadTextFile(StartFolder.File("orrery-0001.png")), "not mine");
  const TRgbImage First = ReadPng(StartFolder.File("orrery-0001-2.png"));
  EXPECT_EQ(First.Width, 320);
  EXPECT_FALSE(First.Pixels == ReadPng(StartFolder.File("orrery-0002.png")).Pixels) << "a step changed nothing";
  for (const char* Again : {"orrery-0001-3.png", "orrery-0001-4.png", "orrery-0001-5.png"})
    EXPECT_TRUE(First.Pixels == ReadPng(StartFolder.File(Again)).Pixels) << Again << " is not frame 1";
  for (const auto& Entry : fs::directory_iterator(Assets.Path()))
    EXPECT_NE(Entry.path().filename().string().rfind("orrery-", 0), 0u) << Entry.path() << " in the data folder";

  Press("space");
  const TRgbImage C = Capture();
  EXPECT_TRUE(WaitFor([&] { return !(Capture().Pixels == C.Pixels); }, 5000)) << "Space did not resume the tour";

  Press("q");
  EXPECT_EQ(ExitStatus(), 0) << Stderr();
  EXPECT_EQ(CountOf(Stderr(), "orrery: FormClose"), 1) << Stderr();
}

// Every closing key ends the run as Esc does: FormClose once, status 0.
TEST_F(KeysTest, EachCloseKeyEndsTheRunAsEscDoes) {
  for (const char* Key : {"q", "ctrl+q", "Escape"}) {
    SCOPED_TRACE(Key);
    Start(false, 640, 400);
    Launch({"--size", "160x90"});
    Press(Key);
    EXPECT_EQ(ExitStatus(), 0) << Stderr();
    EXPECT_EQ(CountOf(Stderr(), "orrery: FormClose"), 1) << Stderr();
    Program.reset();
    Server.reset();
  }
}

// F11 gives a window the size of the screen, with the window manager's frame gone; f takes
// it back to the window it was.
TEST_F(KeysTest, FullScreenCoversTheScreenAndComesBack) {
  Start(true, 800, 600);
  Launch({"--size", "320x180"});
  TGeometry G;
  EXPECT_TRUE(WaitFor([&] { return (G = Geometry()).Width == 320 && G.Height == 180; }, 5000));
  Press("F11");
  EXPECT_TRUE(WaitFor([&] {
    G = Geometry();
    return G.X == 0 && G.Y == 0 && G.Width == 800 && G.Height == 600;
  }, 10000)) << G.X << "," << G.Y << " " << G.Width << " x " << G.Height;
  EXPECT_TRUE(WaitFor([&] { return Capture().Width == 800; }, 5000));
  Press("f");
  EXPECT_TRUE(WaitFor([&] { return (G = Geometry()).Width == 320 && G.Height == 180; }, 10000))
      << G.Width << " x " << G.Height;
  Press("Escape");
  EXPECT_EQ(ExitStatus(), 0) << Stderr();
}

// A texture of one colour; alpha 2 (of 255) keeps it light-giving, as the sun's is.
void PaintSunRed(const TAssetsCopy& Assets) {
  const int Side = 64;
  std::vector<uint8_t> Pixels(static_cast<size_t>(Side) * Side * 4);
  for (size_t I = 0; I < Pixels.size(); I += 4) {
    Pixels[I] = 255;
    Pixels[I + 3] = 2;
  }
  WriteTgaFile(Assets.File("sun.tga"), Side, Side, 4, Pixels.data(), TTgaOptions());
  // No glow: the red it would spread round the sun is not the sun.
  std::ofstream(Assets.File("bloom.frag")) << "void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n";
}

// The sun's extent in Image (the red blob nearest the middle of the view: the mirror may
// show another): width over height, 0 when it is not in sight.
double SunAspect(const TRgbImage& Image) {
  const int W = Image.Width, H = Image.Height;
  auto Red = [&](int X, int Y) {
    const uint8_t* P = &Image.Pixels[(static_cast<size_t>(Y) * W + X) * 3];
    return P[0] > 150 && P[1] < 40 && P[2] < 40;
  };
  int SeedX = -1, SeedY = -1;
  long Nearest = -1;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const long D = long(X - W / 2) * (X - W / 2) + long(Y - H / 2) * (Y - H / 2);
      if (Red(X, Y) && (Nearest < 0 || D < Nearest)) {
        Nearest = D;
        SeedX = X;
        SeedY = Y;
      }
    }
  if (SeedX < 0) return 0;
  std::vector<char> Seen(static_cast<size_t>(W) * H);
  std::vector<std::pair<int, int>> Open = {{SeedX, SeedY}};
  int Left = SeedX, Right = SeedX, Top = SeedY, Bottom = SeedY;
  while (!Open.empty()) {
    const auto [X, Y] = Open.back();
    Open.pop_back();
    if (X < 0 || Y < 0 || X >= W || Y >= H || Seen[static_cast<size_t>(Y) * W + X] || !Red(X, Y)) continue;
    Seen[static_cast<size_t>(Y) * W + X] = 1;
    Left = std::min(Left, X);
    Right = std::max(Right, X);
    Top = std::min(Top, Y);
    Bottom = std::max(Bottom, Y);
    Open.insert(Open.end(), {{X + 1, Y}, {X - 1, Y}, {X, Y + 1}, {X, Y - 1}});
  }
  if (Right < Left + 20 || Bottom < Top + 20) return 0;
  return double(Right - Left + 1) / double(Bottom - Top + 1);
}

// After the window is resized the picture keeps its proportions: the sun (in the middle of
// the view, the tour paused) is as wide as it is high, at the start-up size and at 1000 x 700.
TEST_F(KeysTest, AResizedWindowKeepsTheSunRound) {
  Start(false, 1280, 800);
  PaintSunRed(Assets);
  Launch({"--size", "640x360"});
  Press("space");
  const double Before = SunAspect(HeldPicture());
  ASSERT_GT(Before, 0) << "the sun is not in sight";
  EXPECT_NEAR(Before, 1.0, 0.02) << "at 640 x 360";
  ASSERT_EQ(RunTool(Server->Display(), "xdotool windowsize --sync " + Id + " 1000 700"), 0);
  TRgbImage Shot;
  ASSERT_TRUE(WaitFor([&] { return (Shot = Capture()).Width == 1000 && Shot.Height == 700; }, 10000));
  const double After = SunAspect(HeldPicture());
  ::testing::Test::RecordProperty("SunAspectAfterResize", std::to_string(After));
  std::printf("the sun's width over its height: %.4f at 640 x 360, %.4f at 1000 x 700\n", Before, After);
  EXPECT_NEAR(After, 1.0, 0.02) << "at 1000 x 700";
  Press("Escape");
  EXPECT_EQ(ExitStatus(), 0) << Stderr();
}

// --start-frame N shows at frame N exactly what a run from frame 1 shows there.
TEST(StartFrame, ShowsWhatARunFromTheStartShows) {
  if (!ProgramBuilt()) GTEST_SKIP() << "the program is not built";
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready());
  const std::vector<std::string> Common = {"--size", "128x72", "--frames", "1714", "--screenshot"};
  std::vector<std::string> Whole = Common, Started = Common;
  Whole.push_back("whole.png");
  Started.push_back("started.png");
  Started.insert(Started.end(), {"--start-frame", "1714"});
  const TProgramRun A = RunProgram("", Assets.Path(), Whole, 600000);
  const TProgramRun B = RunProgram("", Assets.Path(), Started, 600000);
  ASSERT_EQ(A.Status, 0) << A.Stderr;
  ASSERT_EQ(B.Status, 0) << B.Stderr;
  const TRgbImage Want = ReadPng(Assets.File("whole.png"));
  const TRgbImage Got = ReadPng(Assets.File("started.png"));
  ASSERT_EQ(Got.Width, 128);
  EXPECT_TRUE(Got.Pixels == Want.Pixels) << "frame 1714 differs from the run from frame 1";
}

}  // namespace
