// The real program against the files it is told to write and the signals it may be sent, as
// an unlucky user or another user of the machine would meet them: names as long as the file
// system allows, targets it may not write, pipes nobody reads, links planted in shared
// folders, limits on the process, a damaged JPEG, a video driver that cannot start, closed
// pipes, and SIGINT, SIGTERM and SIGHUP at start-up, between frames and while an error box
// waits. Each run is short (a few frames at a small size) and has no display unless a case
// needs one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ProgramHarness.h"
#include "video/ffmpeg/VideoProbe.h"

namespace fs = std::filesystem;

namespace {

// Bounds that only keep a hung program from hanging the suite; no speed is measured.
constexpr int ExitBoundMs = 120000;

// The names in Dir.
std::set<std::string> NamesIn(const std::string& Dir) {
  std::set<std::string> Names;
  for (const auto& Entry : fs::directory_iterator(Dir)) Names.insert(Entry.path().filename());
  return Names;
}

// The names in Dir that are not in Before.
std::vector<std::string> NewNames(const std::string& Dir, const std::set<std::string>& Before) {
  std::vector<std::string> Made;
  for (const std::string& Name : NamesIn(Dir))
    if (!Before.count(Name)) Made.push_back(Name);
  return Made;
}

// What a case puts in the working directory before the run.
enum class TPrepare {
  Nothing,
  ReadOnly,     // Target holds "old", mode 0444, owned by the ordinary user the run is made as
  Fifo,         // Target is a FIFO that nothing reads
  PlantedLink,  // Target is "shared/NAME": a sticky folder everyone may write, holding a link
                // to /dev/null that belongs to another user
  CutJpeg,      // Target (a scene file) cut to half its length
};

struct TRunCase {
  const char* Name;
  std::vector<std::string> Args;
  int Status;
  std::string Said;               // a line of standard error holds it
  std::vector<std::string> Made;  // the new names the run leaves in the working directory
  TPrepare Prepare = TPrepare::Nothing;
  std::string Target = "";
  std::string Limit = "";         // a shell's ulimit arguments, "" for none
  std::vector<std::string> Env = {};
  bool AsOrdinaryUser = false;    // run as "nobody" (the test runs as root)
  bool RefusedBeforeStartUp = false;
};

void PrintTo(const TRunCase& C, std::ostream* Out) { *Out << C.Name; }

class OutputsAndLimits : public ::testing::TestWithParam<TRunCase> {};

TEST_P(OutputsAndLimits, EndAsDocumented) {
  const TRunCase& C = GetParam();
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  const std::string Target = Assets.File(C.Target);
  if (C.AsOrdinaryUser) {
    if (geteuid() != 0 || !HaveTools({"setpriv"})) GTEST_SKIP() << "needs root and setpriv to run as another user";
    // The folder becomes the ordinary user's own, as a user's working directory is.
    ASSERT_EQ(::chmod(Assets.Path().c_str(), 0777), 0);
  }
  switch (C.Prepare) {
    case TPrepare::Nothing:
      break;
    case TPrepare::ReadOnly:
      std::ofstream(Target) << "old";
      ASSERT_EQ(::chown(Target.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chmod(Target.c_str(), 0444), 0);
      break;
    case TPrepare::Fifo:
      MakeFifo(Target);
      ASSERT_EQ(::chmod(Target.c_str(), 0666), 0);
      break;
    case TPrepare::PlantedLink: {
      const fs::path Shared = fs::path(Target).parent_path();
      fs::create_directory(Shared);
      ASSERT_EQ(::chmod(Shared.c_str(), 01777), 0);
      fs::create_symlink("/dev/null", Target);
      ASSERT_EQ(::lchown(Target.c_str(), 54321, 54321), 0);
      break;
    }
    case TPrepare::CutJpeg:
      fs::resize_file(Target, fs::file_size(Target) / 2);
      break;
  }
  const std::set<std::string> Before = NamesIn(Assets.Path());

  TTempDir Output;
  std::vector<std::string> Argv;
  if (C.AsOrdinaryUser) Argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  if (!C.Limit.empty()) {
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer reserves terabytes of address space for its shadow at start-up, far
    // beyond any limit that these cases set: the sanitizer tree's program cannot start under one.
    if (C.Limit.find("-v") != std::string::npos) GTEST_SKIP() << "AddressSanitizer cannot run under ulimit -v";
#endif
    const std::vector<std::string> Shell = {"/bin/sh", "-c", "ulimit " + C.Limit + " && exec \"$0\" \"$@\""};
    Argv.insert(Argv.end(), Shell.begin(), Shell.end());
  }
  Argv.push_back(OrreryBinary());
  Argv.insert(Argv.end(), C.Args.begin(), C.Args.end());
  TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
  Options.SetEnv.insert(Options.SetEnv.end(), C.Env.begin(), C.Env.end());
  Options.StderrFile = Output.File("stderr.txt");
  int Status = -1;
  {
    TChild Program(Argv, Options);
    ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status)) << "still running after the bound (waiting?)";
  }
  const std::string Stderr = ReadTextFile(Output.File("stderr.txt"));
  EXPECT_EQ(Status, C.Status) << Stderr;
  EXPECT_NE(Stderr.find(C.Said), std::string::npos) << Stderr;
  EXPECT_EQ(NewNames(Assets.Path(), Before), C.Made) << Stderr;
  if (C.RefusedBeforeStartUp) {
    EXPECT_EQ(Stderr.find("drawing off screen"), std::string::npos) << Stderr;
  }
  if (C.Prepare == TPrepare::ReadOnly) {
    EXPECT_EQ(ReadTextFile(Target), "old");
  }
  if (C.Prepare == TPrepare::PlantedLink) {
    EXPECT_TRUE(fs::is_symlink(Target));
  }
}

const std::string LongestName = std::string(251, 'n');  // with its extension, 255 bytes
const std::string TooLongName = std::string(252, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputsAndLimits,
    ::testing::Values(
        // Names as long as the file system allows are written (the temporary name beside them
        // is cut short); one byte more is refused before start-up, for every kind of output.
        TRunCase{"LongestPictureName", {"--frames", "1", "--size", "64x36", "--screenshot", LongestName + ".png"}, 0,
                 "drawing off screen", {LongestName + ".png"}},
        TRunCase{"LongestVideoName", {"--frames", "2", "--size", "64x36", "--record", LongestName + ".mp4"}, 0,
                 "drawing off screen", {LongestName + ".mp4"}},
        TRunCase{"PictureNameTooLong", {"--frames", "2", "--size", "64x36", "--screenshot", TooLongName + ".png"}, 1,
                 TooLongName + ".png\": File name too long", {}, TPrepare::Nothing, "", "", {}, false, true},
        TRunCase{"VideoNameTooLong", {"--frames", "2", "--size", "64x36", "--record", TooLongName + ".mp4"}, 1,
                 TooLongName + ".mp4\": File name too long", {}, TPrepare::Nothing, "", "", {}, false, true},
        // An existing file the user may not write is refused, a video as a picture.
        TRunCase{"ReadOnlyVideo", {"--frames", "2", "--size", "64x36", "--record", "ro.mp4"}, 1,
                 "orrery: Cannot write \"ro.mp4\": Permission denied", {}, TPrepare::ReadOnly, "ro.mp4", "", {}, true,
                 true},
        TRunCase{"ReadOnlyPicture", {"--frames", "2", "--size", "64x36", "--screenshot", "ro.png"}, 1,
                 "orrery: Cannot write \"ro.png\": Permission denied", {}, TPrepare::ReadOnly, "ro.png", "", {}, true,
                 true},
        // A pipe that nothing reads is refused at once, never waited on.
        TRunCase{"PipeThatNothingReads", {"--frames", "2", "--size", "64x36", "--screenshot", "fifo.png"}, 1,
                 "orrery: Cannot write \"fifo.png\": it is a pipe that nothing reads", {}, TPrepare::Fifo, "fifo.png",
                 "", {}, false, true},
        // A link another user planted in a shared sticky folder is not followed.
        TRunCase{"LinkPlantedInASharedFolder", {"--frames", "2", "--size", "64x36", "--screenshot", "shared/shot.png"},
                 1, "is a link in the shared folder", {}, TPrepare::PlantedLink, "shared/shot.png", "", {}, false, true},
        // Limits on the process: a clear message and status 1, no crash, nothing left behind.
        TRunCase{"AddressSpaceLimitForPictures", {"--frames", "2", "--size", "64x36", "--screenshot", "s.png"}, 1,
                 "orrery: the address-space limit (ulimit -v) is 600000 kB", {}, TPrepare::Nothing, "", "-v 600000", {},
                 false, true},
        TRunCase{"AddressSpaceLimitForAVideo", {"--frames", "2", "--size", "64x36", "--record", "v.mp4"}, 1,
                 "orrery: the address-space limit (ulimit -v) is 600000 kB", {}, TPrepare::Nothing, "", "-v 600000", {},
                 false, true},
        TRunCase{"FileSizeLimitForAPng", {"--frames", "2", "--size", "320x180", "--screenshot", "s.png"}, 1,
                 "orrery: Cannot write \"s.png\": File too large", {}, TPrepare::Nothing, "", "-f 8"},
        TRunCase{"FileSizeLimitForAJpeg", {"--frames", "2", "--size", "320x180", "--screenshot", "s.jpg"}, 1,
                 "orrery: Cannot write \"s.jpg\": File too large", {}, TPrepare::Nothing, "", "-f 8"},
        // A JPEG cut in half is named like any damaged file: status 3, the picture made.
        TRunCase{"JpegCutInHalf", {"--frames", "2", "--size", "64x36", "--screenshot", "s.png"}, 3,
                 "orrery: 1 of the scene's files failed to load: \"wood.jpg\"", {"s.png"}, TPrepare::CutJpeg, "wood.jpg"},
        // A video driver named in the environment that cannot start does not stop the
        // off-screen fallback; a note says it was passed by.
        TRunCase{"WaylandDriverWithoutWayland", {"--frames", "1", "--size", "64x36", "--screenshot", "s.png"}, 0,
                 "orrery: SDL_VIDEODRIVER=wayland could not be used", {"s.png"}, TPrepare::Nothing, "", "",
                 {"SDL_VIDEODRIVER=wayland"}},
        TRunCase{"X11DriverWithoutADisplay", {"--frames", "1", "--size", "64x36", "--record", "v.mp4"}, 0,
                 "orrery: SDL_VIDEODRIVER=x11 could not be used", {"v.mp4"}, TPrepare::Nothing, "", "",
                 {"SDL_VIDEODRIVER=x11"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Stop signals: whenever one comes, the run ends with 128 + the signal and says so; a
// recording keeps the frames it finished, and nothing half-written is left.
struct TSignalCase {
  const char* Name;
  std::vector<std::string> Args;
  int Signal;
  std::string After;  // sent once this appears: a line on stderr, or "file:NAME" in the folder
  std::string Said;
  std::vector<std::string> Made;  // the names the run may leave (and no others)
};

void PrintTo(const TSignalCase& C, std::ostream* Out) { *Out << C.Name; }

class StopSignals : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(StopSignals, EndWithTheDocumentedStatusAndMessage) {
  const TSignalCase& C = GetParam();
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  const std::set<std::string> Before = NamesIn(Assets.Path());
  TTempDir Output;
  std::vector<std::string> Argv = {OrreryBinary()};
  Argv.insert(Argv.end(), C.Args.begin(), C.Args.end());
  TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
  Options.StderrFile = Output.File("stderr.txt");
  TChild Program(Argv, Options);
  const auto Stderr = [&] { return ReadTextFile(Output.File("stderr.txt")); };
  const bool File = C.After.rfind("file:", 0) == 0;
  ASSERT_TRUE(WaitFor([&] {
    return File ? fs::exists(Assets.File(C.After.substr(5))) : Stderr().find(C.After) != std::string::npos;
  }, ExitBoundMs))
      << Stderr();
  ::kill(Program.Pid(), C.Signal);
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status));
  EXPECT_EQ(Status, 128 + C.Signal) << Stderr();
  EXPECT_NE(Stderr().find(C.Said), std::string::npos) << Stderr();
  for (const std::string& Name : NewNames(Assets.Path(), Before))
    EXPECT_NE(std::find(C.Made.begin(), C.Made.end(), Name), C.Made.end()) << Name << " left\n" << Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopSignals,
    ::testing::Values(
        // During start-up: the display is open (SDL would have turned the signal into a quit
        // event, and the run into status 1), the scene's files still loading.
        TSignalCase{"InterruptPicturesDuringStartUp", {"--frames", "100000", "--size", "64x36", "--screenshot", "s.png"},
                    SIGINT, "drawing off screen", "orrery: stopped by SIGINT", {}},
        TSignalCase{"TerminatePicturesDuringStartUp", {"--frames", "100000", "--size", "64x36", "--screenshot", "s.png"},
                    SIGTERM, "drawing off screen", "orrery: stopped by SIGTERM", {}},
        TSignalCase{"HangUpPicturesDuringStartUp", {"--frames", "100000", "--size", "64x36", "--screenshot", "s.png"},
                    SIGHUP, "drawing off screen", "orrery: stopped by SIGHUP", {}},
        TSignalCase{"InterruptARecordingDuringStartUp", {"--frames", "100000", "--size", "64x36", "--record", "v.mp4"},
                    SIGINT, "drawing off screen", "orrery: stopped", {"v.mp4"}},
        TSignalCase{"TerminateARecordingDuringStartUp", {"--frames", "100000", "--size", "64x36", "--record", "v.mp4"},
                    SIGTERM, "drawing off screen", "orrery: stopped", {"v.mp4"}},
        // Between frames: the pictures written so far stay, and the run says the later ones
        // were not (it used to end with 0 as if all had been written).
        TSignalCase{"InterruptPicturesBetweenFrames",
                    {"--size", "64x36", "--screenshot", "f-%d.png", "--screenshot-frames", "1,100000"}, SIGINT,
                    "file:f-1.png", "; the pictures of later frames were not written", {"f-1.png"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A re-recording stopped short never costs the user the video already under its name: the
// old file stays as it was, and the frames finished go beside it under the name the message
// gives.
TEST(Rerecording, StoppedShortKeepsTheOldVideoAndTheNewFramesBesideIt) {
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  const TProgramRun First = RunProgram("", Assets.Path(), {"--frames", "3", "--size", "64x36", "--record", "keep.mp4"},
                                       ExitBoundMs);
  ASSERT_EQ(First.Status, 0) << First.Stderr;
  const std::vector<uint8_t> Old = ReadFileBytes(Assets.File("keep.mp4"));

  TTempDir Output;
  TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
  Options.StderrFile = Output.File("stderr.txt");
  TChild Program({OrreryBinary(), "--frames", "100000", "--size", "64x36", "--record", "keep.mp4"}, Options);
  const auto Stderr = [&] { return ReadTextFile(Output.File("stderr.txt")); };
  ASSERT_TRUE(WaitFor([&] { return Stderr().find("recording frame 1 ") != std::string::npos; }, ExitBoundMs)) << Stderr();
  ::kill(Program.Pid(), SIGINT);
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status));
  EXPECT_EQ(Status, 130) << Stderr();
  EXPECT_EQ(ReadFileBytes(Assets.File("keep.mp4")), Old) << "the old video was replaced";
  std::smatch Match;
  const std::string Said = Stderr();
  ASSERT_TRUE(std::regex_search(Said, Match,
                                std::regex("stopped after frame ([0-9]+) of 100000: \"(keep-frames-1-to-([0-9]+)\\.mp4)\" "
                                           "holds frames 1 to ([0-9]+) .*; \"keep.mp4\" was left as it was")))
      << Said;
  const int Kept = std::stoi(Match[1]);
  EXPECT_EQ(std::stoi(Match[3]), Kept);
  EXPECT_EQ(ProbeVideoFile(Assets.File(Match[2])).FramePts.size(), size_t(Kept));
}

// A reader of standard error that goes away at once (`2>&1 >/dev/null | head -c 1`) ends
// neither start-up nor the recording: the video is made whole.
TEST(ClosedPipe, AStandardErrorReaderThatLeavesAtOnceEndsNothing) {
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  if (!HaveTools({"bash", "head"})) GTEST_SKIP() << "bash or head is missing";
  TTempDir Scripts;
  const std::string Command = "cd '" + Assets.Path() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy '" +
                              OrreryBinary() +
                              "' --frames 30 --size 64x36 --record v.mp4 2>&1 >/dev/null | head -c 1 >/dev/null; "
                              "exit ${PIPESTATUS[0]}\n";
  Scripts.Write("run.sh", Command);
  // As a shell starts it: a closed pipe would end it (the test runner may have set that aside,
  // and a signal ignored on entry stays ignored in every program the shell starts).
  struct sigaction Default = {}, Kept = {};
  Default.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &Default, &Kept);
  std::string Out;
  const int Status = RunShell("bash '" + Scripts.File("run.sh") + "'", &Out);
  sigaction(SIGPIPE, &Kept, nullptr);
  EXPECT_EQ(Status, 0) << Out;
  ASSERT_TRUE(fs::exists(Assets.File("v.mp4"))) << Out;
  EXPECT_EQ(ProbeVideoFile(Assets.File("v.mp4")).FramePts.size(), 30u);
}

// The error box of an interactive run (here: the music is missing) on a screen without a
// window manager: Return and Esc answer it wherever the pointer is, and SIGTERM and SIGINT
// end the program while it waits, with their status.
struct TBoxCase {
  const char* Name;
  std::string Key;  // "" sends Signal instead
  int Signal;
  int Status;
};

void PrintTo(const TBoxCase& C, std::ostream* Out) { *Out << C.Name; }

class ErrorBox : public ::testing::TestWithParam<TBoxCase> {};

TEST_P(ErrorBox, ClosesOnItsKeysAndOnStopSignals) {
  const TBoxCase& C = GetParam();
  if (!HaveTools({"Xvfb", "xdotool", "xwininfo"})) GTEST_SKIP() << "Xvfb, xdotool or xwininfo is missing";
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  fs::remove(Assets.File("orvel.mp3"));
  TXServer Server(false, 1280, 720);
  ASSERT_TRUE(Server.Ready()) << Server.Error();
  TTempDir Output;
  TChild::TOptions Options = ProgramRunOptions(Server.Display(), Assets.Path());
  Options.StderrFile = Output.File("stderr.txt");
  TChild Program({OrreryBinary()}, Options);
  const auto Stderr = [&] { return ReadTextFile(Output.File("stderr.txt")); };
  // The box, captioned with the program's name, once it is on screen.
  ASSERT_TRUE(WaitFor([&] {
    std::string Out;
    return RunTool(Server.Display(), "xwininfo -name orrery", &Out) == 0 && Out.find("IsViewable") != std::string::npos;
  })) << "no message box on screen; stderr:\n" << Stderr();
  ASSERT_TRUE(Program.Running()) << "the program did not wait for the box";
  int Status = -1;
  bool Ended = false;
  if (C.Key.empty()) {
    ::kill(Program.Pid(), C.Signal);
    Ended = Program.WaitExit(30000, Status);
  } else {
    // The pointer away from the box, as a user's may be: the key must reach it all the same.
    // (Pressed again a few times: the box may be given the keyboard a moment after it shows.)
    for (int Try = 0; Try < 10 && !Ended; ++Try) {
      RunTool(Server.Display(), "xdotool mousemove 0 0 key " + C.Key);
      Ended = Program.WaitExit(1000, Status);
    }
  }
  ASSERT_TRUE(Ended) << "the box still waits\n" << Stderr();
  EXPECT_EQ(Status, C.Status) << Stderr();
  if (C.Key.empty()) {
    EXPECT_NE(Stderr().find("orrery: stopped by SIG"), std::string::npos) << Stderr();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorBox,
                         ::testing::Values(TBoxCase{"Return", "Return", 0, 1}, TBoxCase{"Escape", "Escape", 0, 1},
                                           TBoxCase{"Terminate", "", SIGTERM, 143},
                                           TBoxCase{"Interrupt", "", SIGINT, 130}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
