// What the libFuzzer entries share: a message box that stays silent (a loader's messages are
// expected on hostile input and would only flood the fuzzer's output), a private empty folder
// to work in, and a way to hand bytes to the loaders that read files by name.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/MessageBox.h"

class TSilentMessageBox : public TMessageBox {
 public:
  void Show(const std::string&, const std::string&) override {}
};

// Installs the silent box once, for the whole run.
inline void SilenceMessageBoxes() {
  static TSilentMessageBox Box;
  SetMessageBox(&Box);
}

// A fresh folder that holds nothing but what the entry writes into it, made once per run and
// made the working directory: loaders resolve relative names against it, so a name found in
// the input can only reach the files the entry put there. /dev/shm keeps the writes in memory.
inline const std::string& PrivateWorkingDir() {
  static const std::string Dir = [] {
    const char* Base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string Pattern = std::string(Base) + "/orrery-fuzz-XXXXXX";
    if (!mkdtemp(Pattern.data()) || chdir(Pattern.c_str()) != 0) {
      std::perror("orrery fuzz: cannot make a working folder");
      std::abort();
    }
    return Pattern;
  }();
  return Dir;
}

// Replaces Name in the working folder with exactly these bytes.
inline void WriteInput(const std::string& Name, const uint8_t* Data, size_t Size) {
  const int File = open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (File < 0) {
    std::perror("orrery fuzz: cannot write the input");
    std::abort();
  }
  size_t Done = 0;
  while (Done < Size) {
    const ssize_t N = write(File, Data + Done, Size - Done);
    if (N <= 0) {
      std::perror("orrery fuzz: cannot write the input");
      std::abort();
    }
    Done += static_cast<size_t>(N);
  }
  close(File);
}

// A broken promise of a loader: reported as a crash, so libFuzzer keeps the input.
#define FUZZ_CHECK(Condition)                                                      \
  do {                                                                             \
    if (!(Condition)) {                                                            \
      std::fprintf(stderr, "orrery fuzz: %s:%d: %s\n", __FILE__, __LINE__, #Condition); \
      std::abort();                                                                \
    }                                                                              \
  } while (0)
