#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <iterator>
#include <stdexcept>

#include "platform/GLEntryPoints.h"

namespace fs = std::filesystem;

std::string TestDataDir() {
  const std::string Dir = ORRERY_TESTDATA_DIR;
  std::error_code Error;
  return fs::is_directory(Dir, Error) ? fs::canonical(Dir).string() : std::string();
}

namespace {
std::unique_ptr<THiddenGLContext>& SharedContext() {
  static std::unique_ptr<THiddenGLContext> Context;
  return Context;
}
}  // namespace

void GLTest::SetUpTestSuite() {
  if (!SharedContext()) SharedContext() = std::make_unique<THiddenGLContext>(512, 512);
}

void GLTest::SetUp() {
  // A test of the context unit may have made its own context current, or none: every GL
  // test starts on the shared one.
  if (SharedContext()) ActivateGLContext(SharedContext()->DC(), SharedContext()->RC());
  while (GL.glGetError() != GL_NO_ERROR) {
  }
  GL.glBindTexture(GL_TEXTURE_2D, 0);
}

TTempDir::TTempDir() {
  std::string Pattern = (fs::temp_directory_path() / "orrery-test-XXXXXX").string();
  if (!mkdtemp(Pattern.data())) throw std::runtime_error("mkdtemp failed");
  Path_ = Pattern;
}

TTempDir::~TTempDir() {
  std::error_code Error;
  fs::remove_all(Path_, Error);
}

void TTempDir::Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const {
  std::ofstream File(this->File(Name), std::ios::binary | std::ios::trunc);
  File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!File) throw std::runtime_error("cannot write " + this->File(Name));
}

void TTempDir::Write(const std::string& Name, const std::string& Text) const {
  Write(Name, std::vector<uint8_t>(Text.begin(), Text.end()));
}

TScopedWorkingDir::TScopedWorkingDir(const std::string& Dir) : Previous_(fs::current_path()) {
  fs::current_path(Dir);
}

TScopedWorkingDir::~TScopedWorkingDir() {
  std::error_code Error;
  fs::current_path(Previous_, Error);
}

TRecordingMessageBox::TRecordingMessageBox() : Previous_(SetMessageBox(this)) {}

TRecordingMessageBox::~TRecordingMessageBox() { SetMessageBox(Previous_); }

void TRecordingMessageBox::Show(const std::string& Text, const std::string& Caption) {
  Messages.emplace_back(Text, Caption);
}

std::vector<uint8_t> ReadFileBytes(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  if (!File) throw std::runtime_error("cannot read " + Path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(File), {});
}

void MakeFifo(const std::string& Path) {
  if (mkfifo(Path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + Path);
}

void MakeSparseFile(const std::string& Path, uint64_t Size) {
  const int File = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool Made = File >= 0 && ftruncate(File, static_cast<off_t>(Size)) == 0;
  if (File >= 0) close(File);
  if (!Made) throw std::runtime_error("cannot make the file " + Path);
}

namespace {

// Runs Call on this thread; past BoundMs a watchdog opens the FIFO from the other side
// (for reading when Reader, kept open until Call returns; for writing otherwise) until Call
// returns. True when it returned within the bound.
bool ReturnsWithoutTheOtherEnd(const std::string& FifoPath, const std::function<void()>& Call, int BoundMs,
                               bool Reader) {
  std::mutex Guard;
  std::condition_variable Changed;
  bool Returned = false, Released = false;
  // Call runs on this thread, where the test's GL context and SDL's state are; a watchdog
  // releases it if it waits.
  std::thread Watchdog([&] {
    std::unique_lock<std::mutex> Lock(Guard);
    if (Changed.wait_for(Lock, std::chrono::milliseconds(BoundMs), [&] { return Returned; })) return;
    Released = true;
    if (Reader) {
      // A writer waiting in open() goes on once a reader is there; the reader stays until the
      // call has returned, so its writes never meet a closed pipe.
      const int Held = open(FifoPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      Changed.wait(Lock, [&] { return Returned; });
      if (Held >= 0) close(Held);
      return;
    }
    while (!Returned) {
      // Opening for writing without blocking succeeds once a reader waits in open().
      const int Writer = open(FifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (Writer >= 0) close(Writer);
      Changed.wait_for(Lock, std::chrono::milliseconds(10), [&] { return Returned; });
    }
  });
  const auto Finish = [&] {
    {
      std::lock_guard<std::mutex> Lock(Guard);
      Returned = true;
    }
    Changed.notify_all();
    Watchdog.join();
  };
  try {
    Call();
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
  return !Released;
}

}  // namespace

bool ReturnsWithoutAWriter(const std::string& FifoPath, const std::function<void()>& Call, int BoundMs) {
  return ReturnsWithoutTheOtherEnd(FifoPath, Call, BoundMs, false);
}

bool ReturnsWithoutAReader(const std::string& FifoPath, const std::function<void()>& Call, int BoundMs) {
  return ReturnsWithoutTheOtherEnd(FifoPath, Call, BoundMs, true);
}

TFileSizeLimit::TFileSizeLimit(unsigned long Bytes) {
  struct rlimit Limit;
  getrlimit(RLIMIT_FSIZE, &Limit);
  OldSoft_ = Limit.rlim_cur;
  OldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
  Limit.rlim_cur = Bytes;
  setrlimit(RLIMIT_FSIZE, &Limit);
}

TFileSizeLimit::~TFileSizeLimit() {
  struct rlimit Limit;
  getrlimit(RLIMIT_FSIZE, &Limit);
  Limit.rlim_cur = OldSoft_;
  setrlimit(RLIMIT_FSIZE, &Limit);
  std::signal(SIGXFSZ, OldSignal_);
}
