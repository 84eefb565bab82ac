#include "tests/support/TestSupport.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
