// The real program on a private Xvfb screen of a chosen size, for whole-frame tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Xvfb on a display number it picks itself; stopped (by its process id) on destruction.
class TPrivateScreen {
 public:
  TPrivateScreen(int Width, int Height);
  ~TPrivateScreen();
  TPrivateScreen(const TPrivateScreen&) = delete;
  TPrivateScreen& operator=(const TPrivateScreen&) = delete;
  bool Ready() const { return !Display_.empty(); }
  const std::string& Display() const { return Display_; }
  const std::string& Error() const { return Error_; }

 private:
  pid_t Pid_ = -1;
  std::string Display_, Error_;
};

// The built program and its assets folder, or "" when the build has not made them.
std::string ProgramPath();
std::string AssetsDir();

// Runs the program with Args in WorkingDir on Display (silent audio), waits at most
// BoundSeconds (only so a hung program cannot hang the suite); returns its exit status,
// or -1 when it had to be stopped. Its standard error goes to StderrText.
int RunProgram(const std::string& Display, const std::string& WorkingDir,
               const std::vector<std::string>& Args, int BoundSeconds, std::string& StderrText);
