// What the tests share: the third-party test files, a GL context, temporary folders, and a
// message box that records instead of showing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/HiddenGLContext.h"
#include "platform/MessageBox.h"

// ../shared/testdata, or "" when this clone has none beside it.
std::string TestDataDir();

// Skips the current test when ../shared/testdata is absent.
#define ORRERY_SKIP_WITHOUT_TESTDATA()                                                \
  do {                                                                                \
    if (TestDataDir().empty()) GTEST_SKIP() << "../shared/testdata is absent";        \
  } while (0)

// A fixture whose tests run with a current GL context (one per test program, made on first
// use, on a hidden window: Xvfb's display when there is one, SDL's offscreen driver else).
class GLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // Makes the shared context current again, clears GL errors and unbinds textures, so one
  // test's state does not leak into the next.
  void SetUp() override;
};

// A fresh folder under the system's temporary directory, removed with everything in it.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return Path_; }
  std::string File(const std::string& Name) const { return Path_ + "/" + Name; }
  void Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const;
  void Write(const std::string& Name, const std::string& Text) const;

 private:
  std::string Path_;
};

// Makes the working directory Dir for its lifetime (the loaders read relative names).
class TScopedWorkingDir {
 public:
  explicit TScopedWorkingDir(const std::string& Dir);
  ~TScopedWorkingDir();

 private:
  std::string Previous_;
};

// Installs itself as the message box for its lifetime and keeps every (text, caption).
class TRecordingMessageBox : public TMessageBox {
 public:
  TRecordingMessageBox();
  ~TRecordingMessageBox() override;
  void Show(const std::string& Text, const std::string& Caption) override;
  std::vector<std::pair<std::string, std::string>> Messages;

 private:
  TMessageBox* Previous_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& Path);

// Files that are not what a loader expects, made at Path (which must not exist yet): a FIFO
// no one writes to (opening it for reading the usual way waits for a writer, for ever), and
// a sparse file of Size bytes that takes no room on disk.
void MakeFifo(const std::string& Path);
void MakeSparseFile(const std::string& Path, uint64_t Size);

// Runs Call, which is not to wait on the FIFO at FifoPath. True when it returns within
// BoundMs. If it is still waiting then, the FIFO is opened for writing and closed again, which
// ends the wait (the reader sees an empty pipe), and the result is false once Call has
// returned: a mend that regresses fails the test instead of hanging the suite.
bool ReturnsWithoutAWriter(const std::string& FifoPath, const std::function<void()>& Call, int BoundMs = 5000);
// The same for a call that is not to wait for a reader of the FIFO (one that writes to it):
// past the bound, the FIFO is opened for reading until Call returns.
bool ReturnsWithoutAReader(const std::string& FifoPath, const std::function<void()>& Call, int BoundMs = 5000);

// A full disk for this process while it lives: no file may grow beyond Bytes (the file size
// limit, with the signal it raises ignored, so that a write past it fails with EFBIG).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(unsigned long Bytes);
  ~TFileSizeLimit();
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  unsigned long OldSoft_;
  void (*OldSignal_)(int);
};
