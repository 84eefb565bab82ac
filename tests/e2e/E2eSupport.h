// What the end-to-end tests need to drive the real program: child processes, a private
// Xvfb screen (optionally with a window manager), X tools run against it, and a temporary
// copy of the program's assets folder as its working directory.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

// A child process; killed (and reaped) on destruction if it still runs.
class TChild {
 public:
  struct TOptions {
    std::string WorkingDir;             // "" keeps the test's
    std::vector<std::string> SetEnv;    // "NAME=VALUE"
    std::vector<std::string> UnsetEnv;  // names
    std::string StdoutFile, StderrFile; // "" sends it to /dev/null
    int KeepFd = -1;                    // a descriptor the child inherits
  };
  TChild(const std::vector<std::string>& Argv, const TOptions& Options);
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  // Waits up to BoundMs for the exit; true with its status when it exited normally (a
  // signal gives 128 + the signal's number). The bound only keeps a hung child from
  // hanging the suite.
  bool WaitExit(int BoundMs, int& Status);
  bool Running();
  void Kill();
  pid_t Pid() const { return Pid_; }

 private:
  pid_t Pid_ = -1;
  bool Reaped_ = false;
};

// An Xvfb server on a display number it picks itself (-displayfd), 1920 x 1080 x 24.
class TXServer {
 public:
  explicit TXServer(bool WithWindowManager);
  ~TXServer();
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
// True when every program named is on PATH.
bool HaveTools(const std::vector<std::string>& Names);
// Polls Condition every 20 ms until it holds or BoundMs have passed.
bool WaitFor(const std::function<bool()>& Condition, int BoundMs = 30000);
std::string ReadTextFile(const std::string& Path);
// How often Needle occurs in Text.
int CountOf(const std::string& Text, const std::string& Needle);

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

// The built program.
std::string OrreryBinary();
