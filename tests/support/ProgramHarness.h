// The real program from the tests: child processes, private Xvfb screens (optionally with a
// window manager), X tools run against them, a temporary copy of the assets folder as the
// program's working directory, and one call that runs the program to its end. Every test
// that starts the program goes through here, so each run has its own display and folder and
// the tests can run side by side.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

// An Xvfb server of its own on a display number it picks itself (-displayfd), with a
// 24-bit screen of the given size, and openbox on it when asked.
class TXServer {
 public:
  explicit TXServer(bool WithWindowManager = false, int Width = 1920, int Height = 1080);
  ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;
  bool Ready() const { return Ready_; }
  const std::string& Display() const { return Display_; }  // ":N"
  const std::string& Error() const { return Error_; }

 private:
  std::unique_ptr<TChild> Xvfb_, WindowManager_;
  std::string Display_;
  std::string Error_;
  bool Ready_ = false;
};

// Runs a shell command with DISPLAY set; returns its exit status and standard output.
int RunTool(const std::string& Display, const std::string& Command, std::string* Output = nullptr);
// A window's absolute position and size as xwininfo reports them; -1 where it says nothing.
struct TWindowGeometry {
  int X = -1, Y = -1, Width = -1, Height = -1;
};
TWindowGeometry WindowGeometry(const std::string& Display, const std::string& WindowId);
// The id of the mapped window whose name is exactly Name, or "". (xwininfo reads names of
// every text type; SDL's message box names its window in UTF-8.)
std::string FindViewableWindow(const std::string& Display, const std::string& Name);
// Runs a shell command in the test's environment; returns its exit status and what it wrote
// to standard output and standard error, together.
int RunShell(const std::string& Command, std::string* Output = nullptr);
// True when every program named is on PATH.
bool HaveTools(const std::vector<std::string>& Names);
// Polls Condition every 20 ms until it holds or BoundMs have passed.
bool WaitFor(const std::function<bool()>& Condition, int BoundMs = 30000);
std::string ReadTextFile(const std::string& Path);
// How often Needle occurs in Text.
int CountOf(const std::string& Text, const std::string& Needle);

// The built program's path, and its assets folder (build/assets).
std::string OrreryBinary();
std::string BuiltAssetsDir();
// True once the build has made the program and written the assets folder.
bool ProgramBuilt();

// A copy of the built assets folder (the program's working directory) in a temporary folder.
class TAssetsCopy {
 public:
  TAssetsCopy();
  bool Ready() const { return Ready_; }
  const std::string& Path() const { return Dir_.Path(); }
  std::string File(const std::string& Name) const { return Dir_.File(Name); }

 private:
  TTempDir Dir_;
  bool Ready_ = false;
};

// How the tests start the program: in WorkingDir, on Display ("" for none), with silent
// audio, and with no video driver forced (the suite's own GL tests may draw offscreen).
// Output goes to /dev/null until the caller names files.
TChild::TOptions ProgramRunOptions(const std::string& Display, const std::string& WorkingDir);

// One run of the program to its end: its exit status (-1 when it had to be stopped after
// the bound) and what it wrote.
struct TProgramRun {
  int Status = -1;
  std::string Stdout, Stderr;
  long PeakResidentKb = 0;  // its peak resident size, as the kernel counts it
};
// Runs the program with Args in WorkingDir on Display ("" leaves no display), silent audio,
// Env added; waits at most BoundMs.
TProgramRun RunProgram(const std::string& Display, const std::string& WorkingDir,
                       const std::vector<std::string>& Args, int BoundMs,
                       const std::vector<std::string>& Env = {});
// The same with the program at Program (an installed copy) instead of the built one.
TProgramRun RunProgramAt(const std::string& Program, const std::string& Display,
                         const std::string& WorkingDir, const std::vector<std::string>& Args,
                         int BoundMs, const std::vector<std::string>& Env = {});
