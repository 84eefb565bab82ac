// The real program recording videos (--record) and drawing pictures at a chosen size
// (--size), with no display: the video read back, its frames against the program's own
// screenshots, the progress bar on a terminal and the lines without one, an interrupted
// recording and the inputs it refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "assets/writers/Mp3Writer.h"
#include "platform/MonotonicClock.h"
#include "platform/Screenshot.h"
#include "video/VideoEncoder.h"
#include "video/ffmpeg/VideoProbe.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

namespace {

// Only keeps a hung program from hanging the suite; no speed is measured.
constexpr int ExitBoundMs = 300000;
constexpr double FrameSeconds = 0.030;

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  }
  // A run with no display at all.
  TProgramRun Headless(const std::vector<std::string>& Args) {
    return RunProgram("", Assets.Path(), Args, ExitBoundMs);
  }
  // The files in the assets copy that the build did not put there.
  std::vector<std::string> NewFiles() {
    std::vector<std::string> Result;
    for (const auto& Entry : fs::directory_iterator(Assets.Path())) {
      const std::string Name = Entry.path().filename();
      if (!fs::exists(fs::path(BuiltAssetsDir()) / Name)) Result.push_back(Name);
    }
    std::sort(Result.begin(), Result.end());
    return Result;
  }
  TAssetsCopy Assets;
};

// Every "recording frame K of N" line's K, in order.
std::vector<int> ProgressFrames(const std::string& Stderr, int Total) {
  std::vector<int> Frames;
  const std::regex Line("orrery: recording frame ([0-9]+) of " + std::to_string(Total) +
                        ", [0-9.]+ frames a second, [0-9:?]+ left");
  std::istringstream In(Stderr);
  std::string Text;
  while (std::getline(In, Text)) {
    std::smatch Match;
    if (std::regex_match(Text, Match, Line)) Frames.push_back(std::stoi(Match[1]));
  }
  return Frames;
}

TEST_F(RecordTest, VideoReadsBackInStepAndEachFrameIsTheProgramsFrame) {
  constexpr int Frames = 45;
  const TProgramRun Run = Headless({"--record", "clip.mp4", "--frames", std::to_string(Frames), "--size", "1280x720"});
  ASSERT_EQ(Run.Status, 0) << Run.Stderr;
  EXPECT_EQ(NewFiles(), std::vector<std::string>{"clip.mp4"});
  // The figures at the end.
  EXPECT_NE(Run.Stdout.find("recorded \"clip.mp4\": 45 frames (1.35 s of video) at 1280 x 720"), std::string::npos)
      << Run.Stdout;
  EXPECT_NE(Run.Stdout.find("per frame: render"), std::string::npos) << Run.Stdout;
  EXPECT_TRUE(std::regex_search(Run.Stdout, std::regex("CPU time a frame, all threads: [1-9][0-9]*\\.[0-9] ms")))
      << Run.Stdout;
  // Not a terminal: plain progress lines, the first frame's first.
  const std::vector<int> Progress = ProgressFrames(Run.Stderr, Frames);
  ASSERT_GE(Progress.size(), 1u) << Run.Stderr;
  EXPECT_EQ(Progress.front(), 1);
  EXPECT_TRUE(std::is_sorted(Progress.begin(), Progress.end()));
  EXPECT_EQ(Run.Stderr.find('\r'), std::string::npos);

  const TVideoFileInfo Info = ProbeVideoFile(Assets.File("clip.mp4"));
  EXPECT_EQ(Info.VideoCodec, "h264");
  EXPECT_EQ(Info.PixelFormat, "yuv420p");
  EXPECT_EQ(Info.Width, 1280);
  EXPECT_EQ(Info.Height, 720);
  EXPECT_EQ(Info.FrameRateNum * 3, Info.FrameRateDen * 100);
  ASSERT_EQ(Info.FramePts.size(), size_t(Frames));
  for (int K = 0; K < Frames; ++K)
    EXPECT_EQ((Info.FramePts[K] - Info.FramePts[0]) * Info.TimeBaseNum * 100, int64_t(K) * 3 * Info.TimeBaseDen);
  ASSERT_TRUE(Info.HasSound);
  EXPECT_EQ(Info.SoundCodec, "aac");
  EXPECT_NEAR(Info.SoundStart, 0.0, FrameSeconds);
  EXPECT_NEAR(Info.SoundEnd - Info.VideoStart, Frames * FrameSeconds, FrameSeconds);

  // Frame k of the video is what --frames k --screenshot saves at that size, within the
  // codec's loss at the default quality. (The last frame of a video is left out: nothing
  // refers to it, so the encoder spends fewer bits on it.)
  const TProgramRun Shots = Headless({"--size", "1280x720", "--screenshot", "shot-%d.png", "--screenshot-frames", "1,20,44"});
  ASSERT_EQ(Shots.Status, 0) << Shots.Stderr;
  const auto Decoded = DecodeVideoFrames(Assets.File("clip.mp4"), {1, 20, 44});
  ASSERT_EQ(Decoded.size(), 3u);
  for (const auto& [K, Image] : Decoded) {
    const TRgbImage Shot = ReadPng(Assets.File("shot-" + std::to_string(K) + ".png"));
    EXPECT_GE(Psnr(Image, Shot), 35.0) << "frame " << K;
  }
  // ... and not some other frame.
  EXPECT_LT(Psnr(Decoded.at(1), ReadPng(Assets.File("shot-44.png"))),
            Psnr(Decoded.at(1), ReadPng(Assets.File("shot-1.png"))) - 3);
}

// Runs the program in the assets copy with a pseudo-terminal as its standard input, output
// and error, as a person at a terminal runs it, and returns all it wrote there (the terminal
// passes the bytes through as written). Status -1 when it did not end within BoundMs.
TProgramRun RunOnTerminal(const std::string& WorkingDir, const std::vector<std::string>& Args, int BoundMs) {
  const TChild::TOptions Options = ProgramRunOptions("", WorkingDir);
  std::vector<std::string> Argv = {OrreryBinary()};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  struct termios Terminal = {};
  cfmakeraw(&Terminal);
  struct winsize Size = {};
  Size.ws_row = 24;
  Size.ws_col = 100;
  int Master = -1;
  TProgramRun Run;
  const pid_t Child = forkpty(&Master, nullptr, &Terminal, &Size);
  if (Child < 0) return Run;
  if (Child == 0) {
    if (chdir(Options.WorkingDir.c_str()) != 0) _exit(126);
    for (const std::string& Name : Options.UnsetEnv) unsetenv(Name.c_str());
    for (const std::string& Pair : Options.SetEnv) putenv(const_cast<char*>(Pair.c_str()));
    std::vector<char*> Pointers;
    for (std::string& Arg : Argv) Pointers.push_back(Arg.data());
    Pointers.push_back(nullptr);
    execv(Pointers[0], Pointers.data());
    _exit(127);
  }
  const TInstant Deadline = DeadlineIn(BoundMs);
  char Buffer[4096];
  while (MonotonicNow() < Deadline) {
    struct pollfd Ready = {Master, POLLIN, 0};
    if (poll(&Ready, 1, 200) <= 0) continue;
    const ssize_t Got = read(Master, Buffer, sizeof Buffer);
    if (Got <= 0) break;  // EIO: the program and every copy of the terminal are gone
    Run.Stdout.append(Buffer, size_t(Got));
  }
  close(Master);
  int Raw = 0;
  if (MonotonicNow() >= Deadline) {
    kill(Child, SIGKILL);
    waitpid(Child, &Raw, 0);
    return Run;
  }
  waitpid(Child, &Raw, 0);
  Run.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : 128 + WTERMSIG(Raw);
  return Run;
}

struct TBar {
  int Done, Total;
  double Fps;
  std::string Left;
};

// Every bar drawn at the start of a line ("\r[###---]  12/40 frames  31.2 fps  0:01 left").
std::vector<TBar> ProgressBars(const std::string& Output) {
  std::vector<TBar> Bars;
  const std::regex Bar("\r\\[[#-]{30}\\]  ([0-9]+)/([0-9]+) frames  ([0-9.]+) fps  ([0-9:?]+) left\\x1b\\[K");
  for (auto It = std::sregex_iterator(Output.begin(), Output.end(), Bar); It != std::sregex_iterator(); ++It)
    Bars.push_back({std::stoi((*It)[1]), std::stoi((*It)[2]), std::stod((*It)[3]), (*It)[4]});
  return Bars;
}

struct TProgressCase {
  const char* Name;
  bool Terminal;
};

void PrintTo(const TProgressCase& C, std::ostream* Out) { *Out << C.Name; }

class RecordProgressShown : public RecordTest, public ::testing::WithParamInterface<TProgressCase> {};

// A person watching a recording: on a terminal one bar redrawn in place with the frames done,
// the rate and the time left, ended before the figures; in a log, plain lines instead: the
// first frame's, then one every few seconds (app/RecordProgress.h).
TEST_P(RecordProgressShown, BarOnATerminalLinesOtherwise) {
  const TProgressCase& C = GetParam();
  constexpr int Frames = 40;
  const std::vector<std::string> Args = {"--record", "clip.mp4", "--frames", std::to_string(Frames), "--size", "160x90"};
  const TProgramRun Run = C.Terminal ? RunOnTerminal(Assets.Path(), Args, ExitBoundMs) : Headless(Args);
  ASSERT_EQ(Run.Status, 0) << Run.Stdout << Run.Stderr;
  const std::string Output = Run.Stdout + Run.Stderr;
  const std::vector<TBar> Bars = ProgressBars(Output);
  const std::vector<int> Lines = ProgressFrames(Output, Frames);
  if (C.Terminal) {
    EXPECT_TRUE(Lines.empty()) << Output;
    ASSERT_GE(Bars.size(), 2u) << Output;
    EXPECT_EQ(Bars.front().Done, 1);
    for (size_t I = 1; I < Bars.size(); ++I) EXPECT_GT(Bars[I].Done, Bars[I - 1].Done) << Output;
    for (const TBar& Bar : Bars) {
      EXPECT_EQ(Bar.Total, Frames);
      EXPECT_GT(Bar.Fps, 0.0);
      EXPECT_NE(Bar.Left, "?");
    }
    EXPECT_EQ(Bars.back().Done, Frames);
    EXPECT_EQ(Bars.back().Left, "0:00");
    // The full bar, and the figures on a line of their own after it.
    const size_t Last = Output.rfind("[" + std::string(30, '#') + "]  40/40 frames");
    ASSERT_NE(Last, std::string::npos) << Output;
    const size_t Figures = Output.find("\nrecorded \"clip.mp4\": 40 frames", Last);
    EXPECT_NE(Figures, std::string::npos) << Output;
    EXPECT_EQ(Output.substr(Last, Figures - Last).find('\r'), std::string::npos) << Output;
  } else {
    EXPECT_TRUE(Bars.empty()) << Output;
    EXPECT_EQ(Output.find('\r'), std::string::npos);
    EXPECT_EQ(Output.find('\x1b'), std::string::npos);
    ASSERT_GE(Lines.size(), 1u) << Output;
    EXPECT_EQ(Lines.front(), 1);
    for (size_t I = 1; I < Lines.size(); ++I) EXPECT_GT(Lines[I], Lines[I - 1]) << Output;
    EXPECT_NE(Run.Stdout.find("recorded \"clip.mp4\": 40 frames"), std::string::npos) << Run.Stdout;
  }
  EXPECT_EQ(ProbeVideoFile(Assets.File("clip.mp4")).FramePts.size(), size_t(Frames));
}

INSTANTIATE_TEST_SUITE_P(Outputs, RecordProgressShown,
                         ::testing::Values(TProgressCase{"Terminal", true}, TProgressCase{"NoTerminal", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Standard error holds the program's own lines alone: x264's banner and statistics and
// FFmpeg's notes show only when --verbose asks for them.
TEST_F(RecordTest, FfmpegsOwnLinesOnlyWithVerbose) {
  const std::vector<std::string> Args = {"--record", "clip.mp4", "--frames", "10", "--size", "160x90"};
  const TProgramRun Quiet = Headless(Args);
  ASSERT_EQ(Quiet.Status, 0) << Quiet.Stderr;
  std::istringstream Lines(Quiet.Stderr);
  int Count = 0;
  for (std::string Line; std::getline(Lines, Line); ++Count)
    EXPECT_EQ(Line.rfind("orrery: ", 0), 0u) << "not the program's own line: " << Line;
  EXPECT_LE(Count, 3) << Quiet.Stderr;

  std::vector<std::string> Verbose = Args;
  Verbose.push_back("--verbose");
  const TProgramRun Told = Headless(Verbose);
  ASSERT_EQ(Told.Status, 0) << Told.Stderr;
  EXPECT_NE(Told.Stderr.find("[libx264 @ "), std::string::npos) << Told.Stderr;
  EXPECT_EQ(ProbeVideoFile(Assets.File("clip.mp4")).FramePts.size(), 10u);
}

TEST_F(RecordTest, WholeMusicByDefaultInMatroska) {
  // A short piece of music: without --frames the video lasts as long as it, one frame per
  // 30 ms tick, rounded up.
  WriteMp3File(Assets.File("orvel.mp3"), MakeTone(1.5, 330.0));
  const double Seconds = SoundDurationSeconds(Assets.File("orvel.mp3"));
  ASSERT_NEAR(Seconds, 1.5, 0.06);
  const TProgramRun Run = Headless({"--record", "tour.mkv", "--size", "160x90"});
  ASSERT_EQ(Run.Status, 0) << Run.Stderr;
  const TVideoFileInfo Info = ProbeVideoFile(Assets.File("tour.mkv"));
  EXPECT_EQ(Info.Container.find("matroska"), 0u) << Info.Container;
  const int Expected = static_cast<int>(std::ceil(Seconds / FrameSeconds - 1e-6));
  EXPECT_EQ(Info.FramePts.size(), size_t(Expected));
  EXPECT_NEAR(Info.SoundEnd - Info.VideoStart, Expected * FrameSeconds, FrameSeconds);
}

TEST_F(RecordTest, PictureAtASizeIsWhatAScreenOfThatSizeShows) {
  if (!HaveTools({"Xvfb"})) GTEST_SKIP() << "Xvfb is missing";
  // The design's full-screen window on a 320 x 180 screen (no window manager: no frame).
  TXServer Small(false, 320, 180);
  ASSERT_TRUE(Small.Ready()) << Small.Error();
  const TProgramRun Screen = RunProgram(Small.Display(), Assets.Path(),
                                        {"--frames", "40", "--screenshot", "screen.png"}, ExitBoundMs);
  ASSERT_EQ(Screen.Status, 0) << Screen.Stderr;
  // --size on a large screen, and with no display at all.
  TXServer Large(false, 1280, 720);
  ASSERT_TRUE(Large.Ready()) << Large.Error();
  const TProgramRun Sized = RunProgram(Large.Display(), Assets.Path(),
                                       {"--size", "320x180", "--frames", "40", "--screenshot", "sized.png"}, ExitBoundMs);
  ASSERT_EQ(Sized.Status, 0) << Sized.Stderr;
  // With no session either (no XDG_RUNTIME_DIR: libwayland would complain), and a sound
  // output that would keep whatever reached it: a run that makes pictures plays nothing,
  // prints only the program's own lines, and draws no progress bar off a terminal.
  TTempDir Sound;
  const TProgramRun Offscreen =
      RunProgram("", Assets.Path(), {"--size", "320x180", "--frames", "40", "--screenshot", "offscreen.png"},
                 ExitBoundMs, {"XDG_RUNTIME_DIR=", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + Sound.File("played.raw")});
  ASSERT_EQ(Offscreen.Status, 0) << Offscreen.Stderr;
  EXPECT_EQ(Offscreen.Stderr, "orrery: no display: drawing off screen\n");
  EXPECT_FALSE(fs::exists(Sound.File("played.raw"))) << "the music was played";

  const TRgbImage A = ReadPng(Assets.File("screen.png"));
  ASSERT_EQ(A.Width, 320);
  ASSERT_EQ(A.Height, 180);
  EXPECT_EQ(ReadPng(Assets.File("sized.png")).Pixels, A.Pixels);
  EXPECT_EQ(ReadPng(Assets.File("offscreen.png")).Pixels, A.Pixels);
}

// A run of pictures on a terminal shows the recording's bar as it goes (it may take minutes).
TEST_F(RecordTest, PicturesShowTheirProgressOnATerminal) {
  const TProgramRun Run =
      RunOnTerminal(Assets.Path(), {"--size", "64x36", "--screenshot", "s-%d.png", "--screenshot-frames", "1,3"}, ExitBoundMs);
  ASSERT_EQ(Run.Status, 0) << Run.Stdout;
  const std::vector<TBar> Bars = ProgressBars(Run.Stdout);
  ASSERT_FALSE(Bars.empty()) << Run.Stdout;
  EXPECT_EQ(Bars.front().Done, 1);
  EXPECT_EQ(Bars.back().Done, 3);
  EXPECT_EQ(Bars.back().Total, 3);
  // The bar's line is ended: the output ends on a line of its own.
  EXPECT_EQ(Run.Stdout.back(), '\n') << Run.Stdout;
  EXPECT_TRUE(fs::exists(Assets.File("s-3.png")));
}

struct TStopCase {
  const char* Name;
  int Signal;
  bool AfterFrames;  // false: during start-up
};

void PrintTo(const TStopCase& C, std::ostream* Out) { *Out << C.Name; }

class RecordStop : public RecordTest, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(RecordStop, LeavesAPlayableFileOrNoneAsItSays) {
  const TStopCase& C = GetParam();
  TTempDir Output;
  TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
  Options.StderrFile = Output.File("stderr.txt");
  Options.StdoutFile = Output.File("stdout.txt");
  TChild Program({OrreryBinary(), "--record", "clip.mp4", "--frames", "100000", "--size", "160x90"}, Options);
  if (C.AfterFrames) {
    // The first progress line comes with frame 1; a few more frames follow it.
    ASSERT_TRUE(WaitFor([&] { return ReadTextFile(Output.File("stderr.txt")).find("recording frame 1 ") != std::string::npos; }, 120000))
        << ReadTextFile(Output.File("stderr.txt"));
    WaitFor([&] { return false; }, 1000);
  }
  ::kill(Program.Pid(), C.Signal);
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status));
  const std::string Stderr = ReadTextFile(Output.File("stderr.txt"));
  EXPECT_EQ(Status, 128 + C.Signal) << Stderr;
  // Never a temporary file left behind.
  for (const std::string& Name : NewFiles()) EXPECT_FALSE(IsVideoPartName(Name, "clip.mp4")) << Name << "\n" << Stderr;
  std::smatch Match;
  if (std::regex_search(Stderr, Match, std::regex("stopped after frame ([0-9]+) of 100000: \"clip.mp4\" holds frames 1 to ([0-9]+)"))) {
    const int Kept = std::stoi(Match[1]);
    EXPECT_EQ(std::stoi(Match[2]), Kept);
    const TVideoFileInfo Info = ProbeVideoFile(Assets.File("clip.mp4"));
    EXPECT_EQ(Info.FramePts.size(), size_t(Kept));
    EXPECT_NEAR(Info.SoundEnd - Info.VideoStart, Kept * FrameSeconds, FrameSeconds);
    EXPECT_EQ(DecodeVideoFrames(Assets.File("clip.mp4"), {Kept}).size(), 1u);
  } else {
    EXPECT_FALSE(C.AfterFrames) << "a recording stopped after its first frames keeps them: " << Stderr;
    EXPECT_FALSE(fs::exists(Assets.File("clip.mp4"))) << Stderr;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, RecordStop,
                         ::testing::Values(TStopCase{"InterruptAfterFrames", SIGINT, true},
                                           TStopCase{"TerminateAfterFrames", SIGTERM, true},
                                           TStopCase{"HangUpAfterFrames", SIGHUP, true},
                                           TStopCase{"InterruptDuringStartup", SIGINT, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A recording whose output goes to a reader that stops reading (`orrery --record ... 2>&1 |
// head -c 150`): the progress lines and the figures fail with EPIPE, and the recording goes
// on to its last frame and a whole file all the same.
TEST_F(RecordTest, AClosedOutputStreamNeverEndsARecording) {
  constexpr int Frames = 60;
  int Pipe[2];
  // Both ends close on exec: the program keeps only the writing end it opens for its outputs
  // (a reading end of its own would keep the pipe open).
  ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
  TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
  Options.StdoutFile = Options.StderrFile = "/proc/self/fd/" + std::to_string(Pipe[1]);
  // As a shell starts it: a closed pipe would end it (a test runner may have set that aside).
  struct sigaction Default = {}, Kept = {};
  Default.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &Default, &Kept);
  TChild Program({OrreryBinary(), "--record", "clip.mp4", "--frames", std::to_string(Frames), "--size", "160x90"},
                 Options);
  sigaction(SIGPIPE, &Kept, nullptr);
  close(Pipe[1]);
  // The first progress line, then the reader goes away.
  std::string Seen;
  char Buffer[256];
  const TInstant Deadline = DeadlineIn(ExitBoundMs);
  while (Seen.find("recording frame 1 ") == std::string::npos && MonotonicNow() < Deadline) {
    struct pollfd Ready = {Pipe[0], POLLIN, 0};
    if (poll(&Ready, 1, 200) <= 0) continue;
    const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
    if (Got <= 0) break;
    Seen.append(Buffer, size_t(Got));
  }
  close(Pipe[0]);
  ASSERT_NE(Seen.find("recording frame 1 "), std::string::npos) << Seen;
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status));
  EXPECT_EQ(Status, 0);
  EXPECT_EQ(NewFiles(), std::vector<std::string>{"clip.mp4"});
  EXPECT_EQ(ProbeVideoFile(Assets.File("clip.mp4")).FramePts.size(), size_t(Frames));
}

struct TBadCase {
  const char* Name;
  std::vector<std::string> Args;
  int Status;
  const char* Said;
  std::string Damage = "";  // "no-music", "broken-music", "file-limit", "no-module", "cut-module",
                            // "folder-target", "folder-in-the-way"
  bool BeforeStartUp = false;  // refused before the display is opened
};

void PrintTo(const TBadCase& C, std::ostream* Out) { *Out << C.Name; }

class RecordRefuses : public RecordTest, public ::testing::WithParamInterface<TBadCase> {};

TEST_P(RecordRefuses, WithAMessageAStatusAndNoFile) {
  const TBadCase& C = GetParam();
  if (C.Damage == "no-music") fs::remove(Assets.File("orvel.mp3"));
  if (C.Damage == "folder-target") fs::create_directory(Assets.File("clip.mp4"));
  if (C.Damage == "folder-in-the-way") fs::create_directory(Assets.File("shaders.png"));
  if (C.Damage == "broken-music") {
    std::FILE* Out = std::fopen(Assets.File("orvel.mp3").c_str(), "wb");
    ASSERT_NE(Out, nullptr);
    std::fputs(std::string(20000, 'x').c_str(), Out);
    std::fclose(Out);
  }
  TProgramRun Run;
  TTempDir Output;
  const auto RunCommand = [&](std::vector<std::string> Argv) {
    Argv.insert(Argv.end(), C.Args.begin(), C.Args.end());
    TChild::TOptions Options = ProgramRunOptions("", Assets.Path());
    Options.StderrFile = Output.File("stderr.txt");
    TChild Program(Argv, Options);
    ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Run.Status));
    Run.Stderr = ReadTextFile(Output.File("stderr.txt"));
  };
  if (C.Damage == "file-limit") {
    // A full disk: the process may write no file larger than 64 kB.
    RunCommand({"/bin/sh", "-c", "ulimit -f 128 && exec \"$0\" \"$@\"", OrreryBinary()});
  } else if (C.Damage == "no-module" || C.Damage == "cut-module") {
    // The program alone in its folder, without the video module beside it, or with one
    // that lost its end.
    const std::string Lone = Output.File("orrery");
    fs::copy_file(OrreryBinary(), Lone);
    if (C.Damage == "cut-module") {
      const std::string Module = Output.File(VideoModuleFile);
      fs::copy_file(fs::path(OrreryBinary()).parent_path() / VideoModuleFile, Module);
      fs::resize_file(Module, 20000);
    }
    RunCommand({Lone});
  } else {
    Run = Headless(C.Args);
  }
  EXPECT_EQ(Run.Status, C.Status) << Run.Stderr;
  EXPECT_NE(Run.Stderr.find(C.Said), std::string::npos) << Run.Stderr;
  if (C.Status == 2) {
    EXPECT_NE(Run.Stderr.find("Try 'orrery --help' for more information."), std::string::npos);
  }
  // An output file that cannot be written is found before anything is drawn (before the
  // display is even opened).
  if (C.BeforeStartUp) {
    EXPECT_EQ(Run.Stderr.find("drawing off screen"), std::string::npos) << Run.Stderr;
  }
  // Nothing new but what the case put there itself, and refused before any frame was drawn.
  const std::vector<std::string> Put = C.Damage == "folder-target"       ? std::vector<std::string>{"clip.mp4"}
                                       : C.Damage == "folder-in-the-way" ? std::vector<std::string>{"shaders.png"}
                                                                         : std::vector<std::string>{};
  EXPECT_EQ(NewFiles(), Put);
  EXPECT_TRUE(C.Damage == "file-limit" || Run.Stderr.find("recording frame") == std::string::npos) << Run.Stderr;
  if (C.Damage == "no-music" || C.Damage == "broken-music") {
    // The music's start-up rules hold: start-up ends with the message a plain run shows.
    const TProgramRun Plain = Headless({"--frames", "5", "--screenshot", "shot.png"});
    EXPECT_EQ(Plain.Status, 1);
    const std::string LastLine = Plain.Stderr.substr(Plain.Stderr.rfind("orrery: "));
    EXPECT_NE(Run.Stderr.find(LastLine), std::string::npos) << Run.Stderr << "\n---\n" << Plain.Stderr;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRefuses,
    ::testing::Values(
        TBadCase{"UnknownExtension", {"--record", "clip.avi"}, 2, "must end in one of .mp4, .mkv"},
        // The other outputs: a picture of a type not written, and folders that cannot take
        // the pictures or the figures, found before the first of (here) 100,000 frames.
        TBadCase{"ScreenshotOfAnotherType", {"--frames", "1", "--screenshot", "shot.gif"}, 2,
                 "\"shot.gif\" must end in one of .png, .jpg or .jpeg", "", true},
        TBadCase{"ScreenshotsIntoAMissingFolder",
                 {"--size", "64x36", "--screenshot", "no/such/%d.png", "--screenshot-frames", "1,100000"}, 1,
                 "orrery: Cannot write \"no/such/1.png\": the folder \"no/such\" does not exist", "", true},
        TBadCase{"ScreenshotOnAFolder", {"--size", "64x36", "--frames", "100000", "--screenshot", "shaders.png"}, 1,
                 "orrery: Cannot write \"shaders.png\": it is a folder", "folder-in-the-way", true},
        TBadCase{"FiguresIntoAMissingFolder", {"--benchmark", "100000", "--benchmark-json", "no/such/b.json"}, 1,
                 "orrery: Cannot write \"no/such/b.json\": the folder \"no/such\" does not exist", "", true},
        // A recording's name is checked as early as a picture's.
        TBadCase{"MissingFolder", {"--record", "no/such/clip.mp4", "--frames", "5", "--size", "160x90"}, 1,
                 "Cannot write \"no/such/clip.mp4\": the folder \"no/such\" does not exist", "", true},
        TBadCase{"TargetIsAFolder", {"--record", "clip.mp4", "--frames", "5", "--size", "160x90"}, 1,
                 "Cannot write \"clip.mp4\": it is a folder", "folder-target", true},
        TBadCase{"FolderThatCannotBeWritten", {"--record", "/proc/orrery-clip.mp4", "--frames", "5", "--size", "160x90"},
                 1, "Cannot write \"/proc/orrery-clip.mp4\""},
        TBadCase{"FullDisk", {"--record", "clip.mkv", "--frames", "300", "--size", "320x180", "--crf", "0"}, 1,
                 "File too large; no video was written", "file-limit"},
        TBadCase{"SizeZero", {"--record", "clip.mp4", "--size", "0x0"}, 2, "--size: \"0x0\""},
        TBadCase{"OddSides", {"--record", "clip.mp4", "--size", "161x90"}, 2, "needs even sides"},
        // No window system or GL here draws more than 16384 on a side (a GL with smaller
        // limits is refused once its context exists: PictureSize tests that check).
        TBadCase{"BeyondWhatGLDraws", {"--record", "clip.mp4", "--frames", "2", "--size", "16386x64"}, 2,
                 "from 1 to 16384"},
        TBadCase{"MissingMusic", {"--record", "clip.mp4", "--frames", "5", "--size", "160x90"}, 1, "orvel.mp3",
                 "no-music"},
        TBadCase{"BrokenMusic", {"--record", "clip.mp4", "--frames", "5", "--size", "160x90"}, 1,
                 "orrery: Cannot decode the music file \"orvel.mp3\": it holds no MP3 audio", "broken-music"},
        TBadCase{"WithBenchmark", {"--record", "clip.mp4", "--benchmark", "5"}, 2,
                 "--record and --benchmark cannot be combined"},
        TBadCase{"CrfOutOfRange", {"--record", "clip.mp4", "--crf", "60"}, 2, "from 0 to 51"},
        TBadCase{"NoVideoModule", {"--record", "clip.mp4", "--frames", "5", "--size", "160x90"}, 1,
                 "Cannot load the video module", "no-module"},
        TBadCase{"CutVideoModule", {"--record", "clip.mp4", "--frames", "5", "--size", "160x90"}, 1,
                 "Cannot load the video module: \"", "cut-module"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
