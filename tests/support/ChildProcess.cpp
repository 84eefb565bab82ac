#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/MonotonicClock.h"

TChild::TChild(const std::vector<std::string>& Argv, const TOptions& Options) {
  std::fflush(nullptr);
  // The child gets the stop signals as a foreground job does. A runner started in the
  // background by a script ignores SIGINT and SIGQUIT, and an ignored signal stays ignored
  // across exec: a test's SIGINT sent before the program's own handlers are in would be
  // lost. They are blocked over the fork, so that one sent at once waits for the default.
  sigset_t StopSignals, Before;
  sigemptyset(&StopSignals);
  sigaddset(&StopSignals, SIGINT);
  sigaddset(&StopSignals, SIGQUIT);
  sigprocmask(SIG_BLOCK, &StopSignals, &Before);
  Pid_ = fork();
  if (Pid_ != 0) {
    sigprocmask(SIG_SETMASK, &Before, nullptr);
    return;
  }
  // The child: its own process group, so that a kill reaches anything it starts.
  setpgid(0, 0);
  for (int Signal : {SIGINT, SIGQUIT}) signal(Signal, SIG_DFL);
  sigset_t NoneBlocked;
  sigemptyset(&NoneBlocked);
  sigprocmask(SIG_SETMASK, &NoneBlocked, nullptr);
  if (!Options.WorkingDir.empty() && chdir(Options.WorkingDir.c_str()) != 0) _exit(126);
  for (const std::string& Name : Options.UnsetEnv) unsetenv(Name.c_str());
  for (const std::string& Entry : Options.SetEnv) putenv(strdup(Entry.c_str()));
  auto Redirect = [](const std::string& File, int Fd) {
    const int Target = open(File.empty() ? "/dev/null" : File.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (Target >= 0) dup2(Target, Fd);
  };
  Redirect(Options.StdoutFile, STDOUT_FILENO);
  Redirect(Options.StderrFile, STDERR_FILENO);
  const int In = open("/dev/null", O_RDONLY);
  if (In >= 0) dup2(In, STDIN_FILENO);
  std::vector<char*> Args;
  for (const std::string& A : Argv) Args.push_back(const_cast<char*>(A.c_str()));
  Args.push_back(nullptr);
  execvp(Args[0], Args.data());
  _exit(127);
}

TChild::~TChild() { Kill(); }

pid_t TChild::Reap(int Options, int& Raw) {
  rusage Usage{};
  const pid_t Done = wait4(Pid_, &Raw, Options, &Usage);
  if (Done == Pid_) {
    Reaped_ = true;
    PeakResidentKb_ = Usage.ru_maxrss;
  }
  return Done;
}

bool TChild::WaitExit(int BoundMs, int& Status) {
  if (Pid_ <= 0) return false;
  const TInstant End = DeadlineIn(BoundMs);
  while (true) {
    int Raw = 0;
    const pid_t Done = Reaped_ ? -1 : Reap(WNOHANG, Raw);
    if (Done == Pid_) {
      Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : 128 + WTERMSIG(Raw);
      return true;
    }
    if (Done < 0 || MonotonicNow() > End) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool TChild::Running() {
  if (Pid_ <= 0 || Reaped_) return false;
  int Raw = 0;
  return Reap(WNOHANG, Raw) == 0;
}

void TChild::Kill() {
  if (Pid_ <= 0 || Reaped_) return;
  kill(-Pid_, SIGKILL);
  kill(Pid_, SIGKILL);
  int Raw = 0;
  Reap(0, Raw);
}
