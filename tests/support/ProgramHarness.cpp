/*
 * Runs external commands in two ways and hands their results back as plain values. Short tools go
 * through a shell pipe that is read to its end, while Xvfb, openbox and the program itself are
 * TChild objects whose owners end them. A display name made by TXServer is passed by the caller to
 * the X queries and into the program's environment, so Ready() has to be checked before Display()
 * is used. Failures come back as false, -1, an empty string or an error text.
 */
#include "tests/support/ProgramHarness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/MonotonicClock.h"

namespace fs = std::filesystem;

TXServer::TXServer(bool WithWindowManager, int Width, int Height) {
  int Pipe[2];
  if (pipe(Pipe) != 0) {
    Error_ = "pipe failed";
    return;
  }
  TChild::TOptions Options;
  Options.KeepFd = Pipe[1];
  Xvfb_ = std::make_unique<TChild>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0",
                               std::to_string(Width) + "x" + std::to_string(Height) + "x24", "-nolisten", "tcp", "-noreset"},
      Options);
  // The parent gives up its write end so that the read below meets end of file if Xvfb exits
  // without writing; with it open, the loop would wait forever.
  close(Pipe[1]);
  // Xvfb writes its display number once it accepts connections.
  std::string Number;
  char C;
  while (read(Pipe[0], &C, 1) == 1 && C != '\n') Number += C;
  close(Pipe[0]);
  // End of file before any digit means that the server never reported a display.
  if (Number.empty()) {
    Error_ = "Xvfb did not start";
    return;
  }
  Display_ = ":" + Number;
  if (WithWindowManager) {
    TChild::TOptions WmOptions;
    WmOptions.SetEnv = {"DISPLAY=" + Display_};
    WindowManager_ = std::make_unique<TChild>(std::vector<std::string>{"openbox"}, WmOptions);
    // Starting the process is not enough: wmctrl -m succeeds only once a window manager answers on
    // the display.
    if (!WaitFor([&] { return RunTool(Display_, "wmctrl -m") == 0; })) {
      Error_ = "openbox did not start";
      return;
    }
  }
  Ready_ = true;
}

TXServer::~TXServer() {
  // The window manager is a client of the server, so it is stopped while its display still exists.
  WindowManager_.reset();
  Xvfb_.reset();
}

namespace {

// The shell's exit status of Line, and its standard output.
int RunShellLine(const std::string& Line, std::string* Output) {
  // The pipe is drained before pclose, so a command with much output cannot block on a full pipe.
  // The result is -1 when popen fails or the shell did not exit normally.
  FILE* Pipe = popen(Line.c_str(), "r");
  if (!Pipe) return -1;
  std::string Text;
  char Buffer[4096];
  size_t N;
  while ((N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0) Text.append(Buffer, N);
  const int Raw = pclose(Pipe);
  if (Output) *Output = Text;
  return WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
}

}  // namespace

int RunTool(const std::string& Display, const std::string& Command, std::string* Output) {
  // The assignment and the redirection each bind to one simple command: in "a | b" only a gets
  // DISPLAY and only b loses its error output.
  return RunShellLine("DISPLAY=" + Display + " " + Command + " 2>/dev/null", Output);
}

TWindowGeometry WindowGeometry(const std::string& Display, const std::string& WindowId) {
  std::string Out;
  RunTool(Display, "xwininfo -id " + WindowId, &Out);
  TWindowGeometry G;
  std::istringstream In(Out);
  std::string Line;
  while (std::getline(In, Line)) {
    // A key missing from the line leaves its field alone, so a failed xwininfo leaves all four at
    // -1. The search is case-sensitive, which keeps "Border width:" from matching "Width:".
    auto Value = [&](const char* Key, int& Target) {
      const size_t At = Line.find(Key);
      if (At != std::string::npos) Target = std::atoi(Line.c_str() + At + std::strlen(Key));
    };
    Value("Absolute upper-left X:", G.X);
    Value("Absolute upper-left Y:", G.Y);
    Value("Width:", G.Width);
    Value("Height:", G.Height);
  }
  return G;
}

std::string FindViewableWindow(const std::string& Display, const std::string& Name) {
  std::string Out;
  if (RunTool(Display, "xwininfo -name '" + Name + "'", &Out) != 0) return "";
  const size_t At = Out.find("Window id: ");
  if (At == std::string::npos || Out.find("IsViewable") == std::string::npos) return "";
  // 11 is the length of "Window id: "; extraction then stops at the space before the window's
  // name.
  std::istringstream In(Out.substr(At + 11));
  std::string Id;
  In >> Id;
  return Id;
}

int RunShell(const std::string& Command, std::string* Output) {
  // The exec redirects the shell itself, so every command in the line sends its errors into the
  // pipe.
  return RunShellLine("exec 2>&1; " + Command, Output);
}

bool HaveTools(const std::vector<std::string>& Names) {
  for (const std::string& Name : Names)
    if (std::system(("command -v " + Name + " >/dev/null 2>&1").c_str()) != 0) return false;
  return true;
}

bool WaitFor(const std::function<bool()>& Condition, int BoundMs) {
  // Condition is tested before the clock, so it runs at least once even with a bound of 0. A call
  // that is already running is not cut short.
  const TInstant End = DeadlineIn(BoundMs);
  while (!Condition()) {
    if (MonotonicNow() > End) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string ReadTextFile(const std::string& Path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

int CountOf(const std::string& Text, const std::string& Needle) {
  int Count = 0;
  // Moving on by one character counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t At = Text.find(Needle); At != std::string::npos; At = Text.find(Needle, At + 1))
    ++Count;
  return Count;
}

std::string OrreryBinary() { return std::string(ORRERY_BINARY_DIR) + "/orrery"; }

std::string BuiltAssetsDir() { return std::string(ORRERY_BINARY_DIR) + "/assets"; }

bool ProgramBuilt() {
  std::error_code Error;
  const fs::path Assets = BuiltAssetsDir();
  return fs::exists(OrreryBinary(), Error) && fs::exists(Assets / ".generated", Error) &&
         fs::exists(Assets / ".shaders", Error);
}

TAssetsCopy::TAssetsCopy() {
  if (!ProgramBuilt()) return;
  std::error_code Error;
  fs::copy(BuiltAssetsDir(), Dir_.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, Error);
  Ready_ = !Error;
}

TChild::TOptions ProgramRunOptions(const std::string& Display, const std::string& WorkingDir) {
  TChild::TOptions Options;
  Options.WorkingDir = WorkingDir;
  Options.SetEnv = {"SDL_AUDIODRIVER=dummy"};
  Options.UnsetEnv = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  if (Display.empty()) Options.UnsetEnv.push_back("DISPLAY");
  else Options.SetEnv.push_back("DISPLAY=" + Display);
  return Options;
}

TProgramRun RunProgram(const std::string& Display, const std::string& WorkingDir,
                       const std::vector<std::string>& Args, int BoundMs,
                       const std::vector<std::string>& Env) {
  return RunProgramAt(OrreryBinary(), Display, WorkingDir, Args, BoundMs, Env);
}

TProgramRun RunProgramAt(const std::string& Program, const std::string& Display,
                         const std::string& WorkingDir, const std::vector<std::string>& Args,
                         int BoundMs, const std::vector<std::string>& Env) {
  TTempDir Output;
  std::vector<std::string> Argv = {Program};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  TChild::TOptions Options = ProgramRunOptions(Display, WorkingDir);
  // The child applies UnsetEnv first and then SetEnv in order, so an entry in Env overrides a
  // default such as SDL_AUDIODRIVER=dummy and can bring back an unset name.
  Options.SetEnv.insert(Options.SetEnv.end(), Env.begin(), Env.end());
  Options.StdoutFile = Output.File("stdout.txt");
  Options.StderrFile = Output.File("stderr.txt");
  TProgramRun Run;
  {
    TChild Program(Argv, Options);
    // A child that could not enter WorkingDir gives 126, and one whose program could not be
    // executed gives 127. After a timeout the peak size stays 0, since it is read before the child
    // is reaped.
    if (!Program.WaitExit(BoundMs, Run.Status)) Run.Status = -1;
    Run.PeakResidentKb = Program.PeakResidentKb();
  }
  // The block above has ended the child by now, killing it if it overran, so the files hold all
  // that it wrote.
  Run.Stdout = ReadTextFile(Options.StdoutFile);
  Run.Stderr = ReadTextFile(Options.StderrFile);
  return Run;
}
