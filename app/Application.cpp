#include "app/Application.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Benchmark.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Inspect.h"
#include "app/PictureProgress.h"
#include "app/Recorder.h"
#include "app/Unit1.h"
#include "platform/FreedMemory.h"
#include "platform/LoadFailures.h"
#include "platform/MessageBox.h"
#include "platform/OutputFile.h"
#include "platform/ProcessLimits.h"
#include "platform/StopSignals.h"
#include "platform/Video.h"
#include "render/gl1/SceneState.h"

namespace {

// The caption of the box that reports an error leaving start-up.
constexpr const char* ApplicationTitle = "orrery";

// The status of a run that wrote its pictures, video or figures although some of the
// scene's files failed to load.
constexpr int DamagedFilesStatus = 3;

// Runs whose output is a picture, a video or figures: a script reads their status.
bool MakesOutput(const TCommandLine& Command) {
  return !Command.Screenshots.empty() || !Command.Record.empty() || Command.Benchmark > 0;
}

// What stands in the way of the output files the command line names, found before anything
// is drawn; "" when nothing does.
std::string OutputFilesProblem(const TCommandLine& Command) {
  std::vector<std::string> Files;
  for (const auto& Shot : Command.Screenshots) Files.push_back(Shot.second);
  if (!Command.BenchmarkJson.empty()) Files.push_back(Command.BenchmarkJson);
  if (!Command.Record.empty()) Files.push_back(Command.Record);
  for (const std::string& File : Files)
    if (std::string Problem = OutputFileProblem(File); !Problem.empty()) return Problem;
  return "";
}

// The run's last line when some of the scene's files failed to load: every one of them, so
// that a script (or the person reading the log) sees the damage the output was made with.
// Returns the status to end with.
int ReportLoadFailures(int Status) {
  const std::vector<std::string> Failed = LoadFailures();
  if (Failed.empty()) return Status;
  std::string Line = "orrery: " + std::to_string(Failed.size()) + " of the scene's files failed to load:";
  for (size_t I = 0; I < Failed.size(); ++I) Line += (I ? ", \"" : " \"") + Failed[I] + "\"";
  std::fprintf(stderr, "%s\n", Line.c_str());
  std::fflush(stderr);
  return Status == 0 ? DamagedFilesStatus : Status;
}

// A variable that is set, not empty and not "0".
bool EnvironmentFlag(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value && *Value && std::string(Value) != "0";
}

// The line and status of a run a stop signal ended before anything was drawn.
int StoppedBeforeDrawing(const TCommandLine& Command) {
  const int Signal = StopSignal();
  std::fprintf(stderr, "orrery: stopped by %s before the first frame was finished%s\n", SignalName(Signal).c_str(),
               MakesOutput(Command) ? "; nothing was written" : "");
  return StopStatus(Signal);
}

// The line of a run a stop signal ended after some frames (a recording says its own).
void ReportStopAfterFrames(const TCommandLine& Command, int Frame, int FramesLimit) {
  std::string Line = "orrery: stopped by " + SignalName(StopSignal());
  if (Frame > 0) Line += " after frame " + std::to_string(Frame);
  if (FramesLimit > 0) Line += " of " + std::to_string(FramesLimit);
  if (!Command.Screenshots.empty()) Line += "; the pictures of later frames were not written";
  if (Command.Benchmark > 0) Line += "; no figures were written";
  std::fprintf(stderr, "%s\n", Line.c_str());
}

constexpr const char* TryHelpLine = "Try 'orrery --help' for more information.\n";

int RunForm(const TCommandLine& Command) {
  if (StopSignal()) return StoppedBeforeDrawing(Command);
  const bool Recording = !Command.Record.empty();
  const bool SizeGiven = Command.Width > 0;
  // Pictures and recordings need no screen: without one they draw through SDL's offscreen
  // driver.
  bool Headless = Recording || !Command.Screenshots.empty();
  // Under too low an address-space limit the GL driver would fail by a signal mid-way.
  if (const std::string Problem = AddressSpaceProblem(Recording); !Problem.empty()) {
    std::fprintf(stderr, "orrery: %s\n", Problem.c_str());
    return 1;
  }
  std::string VideoError;
  if (!StartVideo(VideoError, Headless)) {
    std::fprintf(stderr, "orrery: cannot open the display: %s\n", VideoError.c_str());
    return 1;
  }
  if (Headless) {
    // A driver named in the environment that could not start is said, since it was passed by.
    const char* Asked = std::getenv("SDL_VIDEODRIVER");
    if (Asked && *Asked && std::string(Asked) != "offscreen")
      std::fprintf(stderr, "orrery: SDL_VIDEODRIVER=%s could not be used (%s)\n", Asked, VideoError.c_str());
    std::fprintf(stderr, "orrery: no display: drawing off screen\n");
  }
  // Only a plain interactive run waits on message boxes; the options that drive the
  // program unattended report on standard error alone.
  const bool Attended = Command.Frames == 0 && Command.Benchmark == 0 && !Recording;
  std::unique_ptr<TMessageBox> Box = Attended ? CreateSdlMessageBox() : CreateStderrMessageBox();
  TMessageBox* PreviousBox = SetMessageBox(Box.get());

  TFormOptions Options;
  Options.FramesLimit = Command.Benchmark > 0 ? Command.Benchmark : Command.Frames;
  Options.Screenshots = Command.Screenshots;
  Options.StartFrame = Command.StartFrame;
  Options.PictureFolder = Command.StartFolder;
  const bool SavesPictures = !Command.Screenshots.empty();
  // Motion is counted in frames, so a run that only saves pictures need not wait for the
  // clock: its pictures are the same.
  Options.Unpaced = Command.Benchmark > 0 || !Command.Screenshots.empty() || Recording;
  // --size: the drawing area's size. Runs that make pictures draw them on a window that is
  // never shown, whose drawing area is exactly that size whatever the screen and its window
  // manager; a recording always does.
  Options.Width = Command.Width;
  Options.Height = Command.Height;
  Options.Hidden = Recording || (SizeGiven && (Command.Benchmark > 0 || !Command.Screenshots.empty()));
  // Only a run that shows the scene plays the music. The others open it on no sound device
  // (its start-up rules still hold): a batch job makes no sound, and a recording takes the
  // music into its file instead.
  Options.PlayMusic = !Recording && !SavesPictures && Command.Benchmark == 0;
  // ORRERY_TRACE=1 makes the shutdown observable to the end-to-end tests: one line on
  // standard error each time FormClose runs.
  Options.TraceClose = EnvironmentFlag("ORRERY_TRACE");
  // ORRERY_GL_CHECKS=1: the debug check after each frame (the soak run uses it).
  Options.CheckGLErrors = EnvironmentFlag("ORRERY_GL_CHECKS");

  int Status = 0;
  {
    TForm1 Form1(Options);
    TFrameTimer Timer(Command.Benchmark);
    if (Command.Benchmark > 0) Form1.SetFrameObserver(&Timer);
    // A long run of pictures shows how far it is on a terminal (a recording has a bar of
    // its own).
    std::unique_ptr<TPictureProgress> Progress;
    if (SavesPictures && !Recording && isatty(fileno(stderr))) {
      Progress = std::make_unique<TPictureProgress>(stderr, Options.FramesLimit);
      Form1.SetFrameObserver(Progress.get());
    }
    try {
      Form1.FormCreate();
    } catch (const std::exception& Error) {
      ShowMessageBox(Error.what(), ApplicationTitle);
    }
    ReturnFreedMemory();  // what start-up decoded now lives on the GL side
    if (StopSignal() && !Form1.GLLibrariesMissing()) {
      // Start-up went on to its end; nothing is drawn after a stop signal.
      Form1.Close();
      Status = StoppedBeforeDrawing(Command);
    } else if (Form1.GLLibrariesMissing()) {
      Status = 1;
    } else if (!Form1.HasRenderingContext()) {
      // Nothing can be drawn: the program ends once the message has been dismissed.
      Status = 1;
    } else if (const std::string Problem =
                   SizeGiven ? PictureSizeProblem(Command.Width, Command.Height,
                                                  Form1.ClientWidth(), Form1.ClientHeight())
                             : std::string();
               !Problem.empty() && Options.Hidden) {
      std::fprintf(stderr, "orrery: %s\n", Problem.c_str());
      Form1.Close();
      Status = 1;
    } else if (Recording) {
      Status = RecordVideo(Form1, Command);
    } else {
      Form1.ShowAndRun();
      if (Progress) Progress->End();
      if (!Form1.ScreenshotWritten()) Status = 1;
      if (StopSignal()) {
        ReportStopAfterFrames(Command, SceneMotion.FrameCount, Options.FramesLimit);
        Status = StopStatus(StopSignal());
      } else if (Command.Benchmark > 0) {
        const TBenchmarkReport Report = Timer.Report();
        PrintBenchmarkReport(std::cout, Report);
        std::cout.flush();
        if (!Command.BenchmarkJson.empty()) {
          try {
            WriteBenchmarkJson(Command.BenchmarkJson, Report);
          } catch (const std::exception& Error) {
            std::fprintf(stderr, "orrery: %s\n", Error.what());
            Status = 1;
          }
        }
      }
    }
  }
  SetMessageBox(PreviousBox);
  StopPlatform();
  // A stop signal's status stands, whatever else happened; the files that failed are named.
  if (StopSignal()) {
    if (MakesOutput(Command)) ReportLoadFailures(Status);
    return StopStatus(StopSignal());
  }
  return MakesOutput(Command) ? ReportLoadFailures(Status) : Status;
}

}  // namespace

int RunApplication(const std::vector<std::string>& Args) {
  TCommandLine Command = ParseCommandLine(Args);
  switch (Command.Action) {
    case TCommandLine::Help:
      std::cout << UsageText();
      return 0;
    case TCommandLine::Version:
      std::cout << VersionText() << "\n";
      return 0;
    case TCommandLine::UsageError:
      std::cerr << "orrery: " << Command.Error << "\n" << TryHelpLine;
      return 2;
    case TCommandLine::Inspect:
      return RunInspect(Command.InspectFiles, std::cout);
    case TCommandLine::Run:
      break;
  }
  std::string Error;
  if (!EnterDataFolder(Command, Error)) {
    std::cerr << "orrery: " << Error << "\n" << TryHelpLine;
    return 2;
  }
  // A folder that is missing or cannot be written is found now, not after the frames.
  if (const std::string Problem = OutputFilesProblem(Command); !Problem.empty()) {
    std::cerr << "orrery: " << Problem << "\n";
    return 1;
  }
  return RunForm(Command);
}
