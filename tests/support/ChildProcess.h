// A child process for the tests and the benchmarks that run the real program: started with
// its own working directory, environment and output files, waited for with a bound, and
// never left behind.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A child process in a process group of its own; killed (with anything it started) and
// reaped on destruction if it still runs.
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

  // Waits up to BoundMs for the exit; true with its status when it exited (a signal gives
  // 128 + the signal's number). The bound only keeps a hung child from hanging the suite.
  bool WaitExit(int BoundMs, int& Status);
  bool Running();
  void Kill();
  pid_t Pid() const { return Pid_; }
  // Once reaped: the child's peak resident size in kB, as the kernel counts it.
  long PeakResidentKb() const { return PeakResidentKb_; }

 private:
  pid_t Reap(int Options, int& Raw);  // wait4, keeping the peak resident size
  pid_t Pid_ = -1;
  bool Reaped_ = false;
  long PeakResidentKb_ = 0;
};
