// The real program under its own Xvfb screen (1920 x 1080), driven with real X input.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/Screenshot.h"
#include "tests/support/ProgramHarness.h"
#include "image/JpegReader.h"

namespace fs = std::filesystem;

namespace {

// Bounds that only keep a hung program from hanging the suite; no speed is measured.
constexpr int ExitBoundMs = 60000;

class ProgramTest : public ::testing::Test {
 protected:
  void Start(bool WithWindowManager) {
    if (!HaveTools({"Xvfb", "xdotool", "xwininfo", "xprop", "wmctrl", "openbox"}))
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo, xprop, wmctrl or openbox is missing";
    ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
    Server = std::make_unique<TXServer>(WithWindowManager);
    ASSERT_TRUE(Server->Ready()) << Server->Error();
  }

  // The program (Binary, the build's by default) in the assets copy, on the test's screen,
  // FormClose traced on stderr.
  std::unique_ptr<TChild> Launch(const std::vector<std::string>& Args, const std::string& Binary = OrreryBinary()) {
    std::vector<std::string> Argv = {Binary};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    TChild::TOptions Options = ProgramRunOptions(Server->Display(), Assets.Path());
    Options.SetEnv.push_back("ORRERY_TRACE=1");
    Options.StdoutFile = Assets.File("stdout.txt");
    Options.StderrFile = Assets.File("stderr.txt");
    return std::make_unique<TChild>(Argv, Options);
  }

  std::string Stderr() const { return ReadTextFile(Assets.File("stderr.txt")); }

  std::string FindWindow(const std::string& Name) { return FindViewableWindow(Server->Display(), Name); }

  std::string WaitForWindow(const std::string& Name) {
    std::string Id;
    WaitFor([&] { return !(Id = FindWindow(Name)).empty(); });
    return Id;
  }

  using TGeometry = TWindowGeometry;
  TGeometry Geometry(const std::string& Id) { return WindowGeometry(Server->Display(), Id); }

  TAssetsCopy Assets;
  std::unique_ptr<TXServer> Server;
};

TEST_F(ProgramTest, WindowCoversTheScreenAndEscEndsTheRun) {
  Start(false);
  auto Program = Launch({});
  const std::string Id = WaitForWindow("Opengl");
  ASSERT_FALSE(Id.empty()) << "no window titled \"Opengl\"; stderr:\n" << Stderr();
  // Without a window manager there is no frame: the client area is the whole screen.
  const TGeometry G = Geometry(Id);
  EXPECT_EQ(G.X, 0);
  EXPECT_EQ(G.Y, 0);
  EXPECT_EQ(G.Width, 1920);
  EXPECT_EQ(G.Height, 1080);

  ASSERT_EQ(RunTool(Server->Display(), "xdotool windowfocus --sync " + Id + " key Escape"), 0);
  int Status = -1;
  ASSERT_TRUE(Program->WaitExit(ExitBoundMs, Status)) << "Esc did not end the program";
  EXPECT_EQ(Status, 0) << Stderr();
  EXPECT_EQ(CountOf(Stderr(), "orrery: FormClose"), 1) << Stderr();
}

// RGBA pixels of a PNG file, rows top-down; empty when it cannot be read.
std::vector<uint8_t> ReadPngRgba(const std::string& FileName, int& Width, int& Height) {
  png_image Png{};
  Png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&Png, FileName.c_str())) return {};
  Png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> Pixels(PNG_IMAGE_SIZE(Png));
  if (!png_image_finish_read(&Png, nullptr, Pixels.data(), 0, nullptr)) return {};
  Width = int(Png.width);
  Height = int(Png.height);
  return Pixels;
}

// Desktops group, label and show a window by its class and its icon: both are the program's,
// whatever its file is called. The icon is the one the package installs.
TEST_F(ProgramTest, TheWindowCarriesTheProgramsIconAndClass) {
  Start(false);
  const std::string Copy = Assets.File("viewer");
  fs::copy_file(OrreryBinary(), Copy);
  auto Program = Launch({}, Copy);
  const std::string Id = WaitForWindow("Opengl");
  ASSERT_FALSE(Id.empty()) << "no window titled \"Opengl\"; stderr:\n" << Stderr();

  std::string Class;
  ASSERT_EQ(RunTool(Server->Display(), "xprop -id " + Id + " WM_CLASS", &Class), 0);
  EXPECT_NE(Class.find("= \"orrery\", \"orrery\""), std::string::npos) << Class;

  // _NET_WM_ICON: width, height, then one ARGB value a pixel, rows top-down.
  std::string Property;
  ASSERT_EQ(RunTool(Server->Display(), "xprop -id " + Id + " -notype -f _NET_WM_ICON 32c '=$0+\\n' _NET_WM_ICON",
                    &Property),
            0);
  std::vector<uint32_t> Values;
  const size_t At = Property.find('=');
  ASSERT_NE(At, std::string::npos) << "the window has no icon: " << Property;
  std::istringstream In(Property.substr(At + 1));
  for (std::string Number; std::getline(In, Number, ',');) Values.push_back(uint32_t(std::stoul(Number)));
  int Width = 0, Height = 0;
  const std::vector<uint8_t> Installed = ReadPngRgba(std::string(ORRERY_BINARY_DIR) + "/icons/orrery-128.png", Width, Height);
  ASSERT_FALSE(Installed.empty()) << "the build's icons/orrery-128.png cannot be read";
  ASSERT_GE(Values.size(), 2u) << Property;
  ASSERT_EQ(Values[0], uint32_t(Width));
  ASSERT_EQ(Values[1], uint32_t(Height));
  ASSERT_EQ(Values.size(), 2 + size_t(Width) * Height);
  size_t Differing = 0;
  for (size_t I = 0; I < size_t(Width) * Height; ++I) {
    const uint8_t* P = &Installed[I * 4];
    const uint32_t Argb = uint32_t(P[3]) << 24 | uint32_t(P[0]) << 16 | uint32_t(P[1]) << 8 | P[2];
    if (Values[2 + I] != Argb) ++Differing;
  }
  EXPECT_EQ(Differing, 0u) << "pixels unlike the installed icon's";

  ASSERT_EQ(RunTool(Server->Display(), "xdotool windowfocus --sync " + Id + " key Escape"), 0);
  int Status = -1;
  ASSERT_TRUE(Program->WaitExit(ExitBoundMs, Status)) << "Esc did not end the program";
  EXPECT_EQ(Status, 0) << Stderr();
}

TEST_F(ProgramTest, MissingMusicShowsItsMessageAndEndsWithoutAContext) {
  Start(false);
  fs::remove(Assets.File("orvel.mp3"));
  auto Program = Launch({});
  // The box's text goes to standard error before the box is shown.
  ASSERT_TRUE(WaitFor([&] { return Stderr().find("orvel.mp3") != std::string::npos; }))
      << "no message about orvel.mp3; stderr:\n" << Stderr();
  // The SDL box, captioned with the program's title, waits for its OK: answer it with
  // Return, as a user would.
  const std::string Box = WaitForWindow("orrery");
  ASSERT_FALSE(Box.empty()) << "no message box on screen";
  EXPECT_TRUE(FindWindow("Opengl").empty()) << "the GL window exists although Init was skipped";
  EXPECT_TRUE(Program->Running()) << "the program did not wait for the box";
  ASSERT_EQ(RunTool(Server->Display(), "xdotool windowfocus --sync " + Box + " key Return"), 0);
  int Status = -1;
  ASSERT_TRUE(Program->WaitExit(ExitBoundMs, Status)) << "the program did not end";
  EXPECT_NE(Status, 0);
  EXPECT_EQ(Stderr().find("FormClose"), std::string::npos) << "a form that never ran closed";
}

// A name ending in .jpg gets a JPEG (a PNG's bytes under it would open nowhere as JPEG).
TEST_F(ProgramTest, FramesAndScreenshotWriteAFullScreenJpeg) {
  Start(false);
  auto Program = Launch({"--frames", "5", "--screenshot", "out.jpg"});
  int Status = -1;
  ASSERT_TRUE(Program->WaitExit(ExitBoundMs, Status)) << "--frames 5 did not end the program";
  EXPECT_EQ(Status, 0) << Stderr();
  EXPECT_EQ(CountOf(Stderr(), "orrery: FormClose"), 1) << Stderr();
  const std::vector<uint8_t> Bytes = ReadFileBytes(Assets.File("out.jpg"));
  const TJpegResult Shot = DecodeJpeg(Bytes.data(), Bytes.size());
  ASSERT_EQ(Shot.Failure, TJpegFailure::None) << Shot.Reason;
  EXPECT_EQ(Shot.Image.Width, 1920u);
  EXPECT_EQ(Shot.Image.Height, 1080u);
}

TEST_F(ProgramTest, CloseControlUnderAWindowManagerClosesOnce) {
  Start(true);
  auto Program = Launch({});
  const std::string Id = WaitForWindow("Opengl");
  ASSERT_FALSE(Id.empty()) << "no window titled \"Opengl\"; stderr:\n" << Stderr();
  // The outer rectangle (client plus the manager's frame) covers the screen once the
  // manager has published its frame extents.
  std::string Extents;
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  TGeometry G;
  const bool Fitted = WaitFor([&] {
    RunTool(Server->Display(), "xprop -id " + Id + " _NET_FRAME_EXTENTS", &Extents);
    const size_t At = Extents.find('=');
    if (At == std::string::npos ||
        std::sscanf(Extents.c_str() + At + 1, " %d, %d, %d, %d", &Left, &Right, &Top, &Bottom) != 4)
      return false;
    G = Geometry(Id);
    return Top > 0 && G.X - Left == 0 && G.Y - Top == 0 && G.Width + Left + Right == 1920 &&
           G.Height + Top + Bottom == 1080;
  });
  EXPECT_TRUE(Fitted) << "frame " << Left << "," << Right << "," << Top << "," << Bottom
                      << " client " << G.X << "," << G.Y << " " << G.Width << "x" << G.Height;

  ASSERT_EQ(RunTool(Server->Display(), "wmctrl -c Opengl"), 0);
  int Status = -1;
  ASSERT_TRUE(Program->WaitExit(ExitBoundMs, Status)) << "the close request did not end the program";
  EXPECT_EQ(Status, 0) << Stderr();
  EXPECT_EQ(CountOf(Stderr(), "orrery: FormClose"), 1) << Stderr();
}

// --size is the drawing area, the manager's frame round it; a window the manager destroys
// outright (not a close request) ends the run as a close does: FormClose once, status 0, no
// X error.
TEST_F(ProgramTest, SizeIsTheDrawingAreaAndAWindowDestroyedOutrightCloses) {
  Start(true);
  auto Program = Launch({"--size", "640x360"});
  const std::string Id = WaitForWindow("Opengl");
  ASSERT_FALSE(Id.empty()) << "no window titled \"Opengl\"; stderr:\n" << Stderr();
  std::string Extents;
  TGeometry G;
  const bool Framed = WaitFor([&] {
    RunTool(Server->Display(), "xprop -id " + Id + " _NET_FRAME_EXTENTS", &Extents);
    G = Geometry(Id);
    return Extents.find('=') != std::string::npos;
  });
  EXPECT_TRUE(Framed) << Extents;
  EXPECT_TRUE(WaitFor([&] { return (G = Geometry(Id)).Width == 640 && G.Height == 360; }, 5000))
      << G.Width << " x " << G.Height;
  ASSERT_EQ(RunTool(Server->Display(), "xdotool windowclose " + Id), 0);
  int Status = -1;
  ASSERT_TRUE(Program->WaitExit(ExitBoundMs, Status)) << "the destroyed window did not end the program";
  EXPECT_EQ(Status, 0) << Stderr();
  EXPECT_EQ(CountOf(Stderr(), "orrery: FormClose"), 1) << Stderr();
  EXPECT_EQ(Stderr().find("X Error"), std::string::npos) << Stderr();
}

TEST_F(ProgramTest, NoDisplayIsAClearErrorNotACrash) {
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
  Options.StderrFile = Assets.File("stderr.txt");
  TChild Program({OrreryBinary()}, Options);
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status));
  EXPECT_EQ(Status, 1) << Stderr();
  EXPECT_NE(Stderr().find("orrery: cannot open the display"), std::string::npos) << Stderr();
}

TEST_F(ProgramTest, NoGLLibraryIsAClearErrorNotACrash) {
  Start(false);
  // SDL loads the GL library named here when it makes the GL window.
  auto Program = [&] {
    std::vector<std::string> Argv = {OrreryBinary(), "--frames", "1"};
    TChild::TOptions Options = ProgramRunOptions(Server->Display(), Assets.Path());
    Options.SetEnv.push_back("SDL_OPENGL_LIBRARY=libno-such-gl.so.1");
    Options.StderrFile = Assets.File("stderr.txt");
    return std::make_unique<TChild>(Argv, Options);
  }();
  int Status = -1;
  ASSERT_TRUE(Program->WaitExit(ExitBoundMs, Status));
  EXPECT_EQ(Status, 1) << Stderr();
  EXPECT_NE(Stderr().find("libno-such-gl.so.1"), std::string::npos) << Stderr();
}

struct TOptionCase {
  const char* Name;
  std::vector<std::string> Args;
  int Status;
  const char* InStdout;  // "" when standard output must stay empty
  const char* InStderr;
};

class ProgramOptions : public ::testing::TestWithParam<TOptionCase> {};

TEST_P(ProgramOptions, ExitAndPrintAsListed) {
  const TOptionCase& C = GetParam();
  TTempDir Dir;
  std::vector<std::string> Argv = {OrreryBinary()};
  Argv.insert(Argv.end(), C.Args.begin(), C.Args.end());
  TChild::TOptions Options = ProgramRunOptions("", Dir.Path());
  Options.StdoutFile = Dir.File("out.txt");
  Options.StderrFile = Dir.File("err.txt");
  TChild Program(Argv, Options);
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status));
  EXPECT_EQ(Status, C.Status);
  const std::string Out = ReadTextFile(Dir.File("out.txt"));
  const std::string Err = ReadTextFile(Dir.File("err.txt"));
  if (*C.InStdout) EXPECT_NE(Out.find(C.InStdout), std::string::npos) << Out;
  else EXPECT_EQ(Out, "");
  EXPECT_NE(Err.find(C.InStderr), std::string::npos) << Err;
  // A usage error is its line and a pointer to --help, not the whole usage.
  if (C.Status == 2) {
    EXPECT_EQ(Err.substr(Err.find('\n') + 1), "Try 'orrery --help' for more information.\n") << Err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOptions,
    ::testing::Values(TOptionCase{"Help", {"--help"}, 0, "usage: orrery", ""},
                      TOptionCase{"Version", {"--version"}, 0, "orrery ", ""},
                      TOptionCase{"Unknown", {"--bogus"}, 2, "", "orrery: unknown option --bogus\n"},
                      TOptionCase{"BadValue", {"--frames", "many"}, 2, "", "orrery: --frames: \"many\""},
                      TOptionCase{"ArgumentAfterDashDash", {"--frames", "1", "--", "--help"}, 2, "",
                                  "unexpected argument \"--help\""},
                      TOptionCase{"ScreenshotAlone", {"--screenshot", "a.png"}, 2, "", "--frames"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace

namespace {

// --inspect needs no screen: it runs on SDL's offscreen driver when there is no display.
struct TInspectCase {
  const char* Name;
  std::vector<std::string> Files;
  int Status;
  const char* CopyFrom = nullptr;  // a file of the assets copied under another name first
  const char* CopyTo = nullptr;
};

class ProgramInspect : public ::testing::TestWithParam<TInspectCase> {};

TEST_P(ProgramInspect, DescribesEveryFileWithoutAScreen) {
  const TInspectCase& C = GetParam();
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  if (C.CopyFrom) fs::copy_file(Assets.File(C.CopyFrom), Assets.File(C.CopyTo));
  std::vector<std::string> Argv = {OrreryBinary(), "--inspect"};
  Argv.insert(Argv.end(), C.Files.begin(), C.Files.end());
  TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
  Options.StdoutFile = Assets.File("out.txt");
  Options.StderrFile = Assets.File("err.txt");
  TChild Program(Argv, Options);
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status));
  EXPECT_EQ(Status, C.Status) << ReadTextFile(Assets.File("err.txt"));
  // Every file gets its line, in order, starting with its name; indented lines may follow.
  std::istringstream Out(ReadTextFile(Assets.File("out.txt")));
  std::string Line;
  size_t Next = 0;
  while (std::getline(Out, Line)) {
    if (Line.empty() || Line[0] == ' ') continue;
    ASSERT_LT(Next, C.Files.size()) << "an extra line: " << Line;
    EXPECT_EQ(Line.rfind(C.Files[Next] + ": ", 0), 0u) << Line;
    ++Next;
  }
  EXPECT_EQ(Next, C.Files.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramInspect,
    ::testing::Values(TInspectCase{"AllLoad", {"sun.3ds", "mercury.bmp", "earth.jpg"}, 0},
                      // Only the 3DS loader reads a 3DS file: the extension's case does not matter.
                      TInspectCase{"UpperCaseExtensionIs3DS", {"TEAPOT.3DS"}, 0, "teapot.3ds", "TEAPOT.3DS"},
                      // Any other name goes to the image loader, which refuses a 3DS file.
                      TInspectCase{"ModelUnderAnImageName", {"teapot.bmp"}, 1, "teapot.3ds", "teapot.bmp"},
                      TInspectCase{"MissingFiles", {"nothere.3ds", "mercury.bmp", "nothere.bmp"}, 1},
                      TInspectCase{"ImageUnderAModelName", {"picture.3ds"}, 1, "mercury.bmp", "picture.3ds"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace

namespace {

// Every bench_ tool answers --help with its usage at once (it runs nothing), wherever it is
// started from.
TEST(BenchTools, EachPrintsItsUsageForHelp) {
  std::vector<std::string> Tools;
  for (const auto& Entry : fs::directory_iterator(ORRERY_BINARY_DIR))
    if (Entry.path().filename().string().rfind("bench_", 0) == 0 && Entry.is_regular_file()) Tools.push_back(Entry.path());
  if (Tools.empty()) GTEST_SKIP() << "no bench_ tool is built";
  TTempDir Elsewhere;
  for (const std::string& Tool : Tools) {
    TChild::TOptions Options = ProgramRunOptions("", Elsewhere.Path());
    Options.StdoutFile = Elsewhere.File("out.txt");
    Options.StderrFile = Elsewhere.File("err.txt");
    TChild Run({Tool, "--help"}, Options);
    int Status = -1;
    ASSERT_TRUE(Run.WaitExit(10000, Status)) << Tool << " --help ran on";
    EXPECT_EQ(Status, 0) << Tool << "\n" << ReadTextFile(Elsewhere.File("err.txt"));
    const std::string Name = fs::path(Tool).filename();
    EXPECT_EQ(ReadTextFile(Elsewhere.File("out.txt")).rfind("usage: " + Name, 0), 0u) << Tool;
  }
}

}  // namespace
