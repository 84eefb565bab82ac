/*
 * Runs the program as a child process on a private X display and hands back its exit status and
 * error text. A TPrivateScreen starts Xvfb and holds the display name that a caller can pass to
 * RunProgram; it must outlive that run, since its destructor ends the server. Both use WaitFor to
 * bound a wait and Stop to end a child that overruns it.
 */
#include "tests/render/ProgramRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Polls, so the bound holds even if the child hangs. A child ended by a signal gives 128 plus its
// number, so SIGKILL (9) gives 137. After true the child is reaped and Pid must not be used again;
// after false Status is untouched.
bool WaitFor(pid_t Pid, int BoundMs, int& Status) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(BoundMs);
  while (std::chrono::steady_clock::now() < End) {
    int Raw = 0;
    const pid_t Done = waitpid(Pid, &Raw, WNOHANG);
    if (Done == Pid) {
      Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : 128 + WTERMSIG(Raw);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void Stop(pid_t Pid) {
  kill(Pid, SIGKILL);
  int Raw = 0;
  // Reaps the child, which would otherwise stay a zombie.
  waitpid(Pid, &Raw, 0);
}

}  // namespace

TPrivateScreen::TPrivateScreen(int Width, int Height) {
  int Pipe[2];
  if (pipe(Pipe) != 0) {
    Error_ = "pipe failed";
    return;
  }
  const std::string Screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
  Pid_ = fork();
  if (Pid_ == 0) {
    close(Pipe[0]);
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, 1);
    dup2(Null, 2);
    const std::string Fd = std::to_string(Pipe[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", Screen.c_str(), "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this copy of the write end open, the read below would never see the end of the pipe if
  // Xvfb died early.
  close(Pipe[1]);
  if (Pid_ < 0) {
    close(Pipe[0]);
    Error_ = "fork failed";
    return;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string Number;
  char C = 0;
  while (read(Pipe[0], &C, 1) == 1 && C != '\n') Number += C;
  close(Pipe[0]);
  if (Number.empty()) {
    Error_ = "Xvfb did not start";
    Stop(Pid_);
    // Keeps the destructor from signalling a process that is already reaped.
    Pid_ = -1;
    return;
  }
  Display_ = ":" + Number;
}

TPrivateScreen::~TPrivateScreen() {
  if (Pid_ > 0) {
    kill(Pid_, SIGTERM);
    int Status = 0;
    if (!WaitFor(Pid_, 5000, Status)) Stop(Pid_);
  }
}

std::string ProgramPath() {
  const std::string Path = std::string(ORRERY_BINARY_DIR) + "/orrery";
  return fs::exists(Path) ? Path : std::string();
}

std::string AssetsDir() {
  const std::string Dir = std::string(ORRERY_BINARY_DIR) + "/assets";
  return fs::exists(Dir + "/.generated") && fs::exists(Dir + "/.shaders") ? Dir : std::string();
}

int RunProgram(const std::string& Display, const std::string& WorkingDir,
               const std::vector<std::string>& Args, int BoundSeconds, std::string& StderrText) {
  char Template[] = "/tmp/orrery-stderr-XXXXXX";
  const int ErrorFd = mkstemp(Template);
  const pid_t Pid = fork();
  if (Pid == 0) {
    if (chdir(WorkingDir.c_str()) != 0) _exit(126);
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, 0);
    dup2(Null, 1);
    dup2(ErrorFd, 2);
    setenv("DISPLAY", Display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> Argv = {ProgramPath()};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<char*> Pointers;
    // These point into Argv's strings, so Argv must not change from here to execv.
    for (std::string& A : Argv) Pointers.push_back(A.data());
    Pointers.push_back(nullptr);
    execv(Pointers[0], Pointers.data());
    _exit(127);
  }
  // Stays -1 when fork fails, and is also the result of a timeout.
  int Status = -1;
  if (Pid > 0 && !WaitFor(Pid, BoundSeconds * 1000, Status)) {
    Stop(Pid);
    Status = -1;
  }
  close(ErrorFd);
  std::ifstream File(Template);
  StderrText.assign(std::istreambuf_iterator<char>(File), {});
  unlink(Template);
  return Status;
}
