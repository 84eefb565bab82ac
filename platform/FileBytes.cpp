// The whole-file read over POSIX calls: one read of the size the file system reports, then
// on until the end, in case the size was not known (a file of /proc) or has grown.
#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor when it goes, unless it was released to the caller.
struct TOpenFile {
  explicit TOpenFile(int Descriptor) : Descriptor(Descriptor) {}
  ~TOpenFile() {
    if (Descriptor >= 0) close(Descriptor);
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Release() {
    const int Kept = Descriptor;
    Descriptor = -1;
    return Kept;
  }
  int Descriptor;
};

}  // namespace

int OpenRegularFile(const std::string& Path, uint64_t MaxBytes, TFileRead& Read, uint64_t& Size) {
  Read.MaxBytes = MaxBytes;
  Size = 0;
  const auto Refuse = [&Read](TReadStatus Status, int ErrorNumber) {
    Read.Status = Status;
    Read.ErrorNumber = ErrorNumber;
    return -1;
  };
  // A folder is refused before it is opened, so that it is named as such even when it
  // could not be opened at all.
  struct stat Info;
  if (stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode)) return Refuse(TReadStatus::CannotOpen, EISDIR);
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes; the check
  // that follows must be made on what was opened, not on the name, which may change between.
  TOpenFile File(open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (File.Descriptor < 0) return Refuse(TReadStatus::CannotOpen, errno);
  if (fstat(File.Descriptor, &Info) != 0) return Refuse(TReadStatus::CannotOpen, errno);
  if (S_ISDIR(Info.st_mode)) return Refuse(TReadStatus::CannotOpen, EISDIR);
  if (!S_ISREG(Info.st_mode)) return Refuse(TReadStatus::NotRegular, 0);
  if (static_cast<uint64_t>(Info.st_size) > MaxBytes) return Refuse(TReadStatus::TooLarge, 0);
  // Regular files never block; the flag is dropped so that no reader depends on it.
  fcntl(File.Descriptor, F_SETFL, fcntl(File.Descriptor, F_GETFL) & ~O_NONBLOCK);
  Size = static_cast<uint64_t>(Info.st_size);
  return File.Release();
}

TFileRead ReadWholeFile(const std::string& Path, std::vector<uint8_t>& Bytes, uint64_t MaxBytes) {
  TFileRead Result;
  Bytes.clear();
  const auto Refuse = [&Result](TReadStatus Status, int ErrorNumber) {
    Result.Status = Status;
    Result.ErrorNumber = ErrorNumber;
    return Result;
  };
  uint64_t Expected = 0;
  const TOpenFile File(OpenRegularFile(Path, MaxBytes, Result, Expected));
  if (File.Descriptor < 0) return Result;

  Bytes.resize(static_cast<size_t>(Expected));
  size_t Done = 0;
  uint8_t Beyond[4096];
  for (;;) {
    // Once the size the file had is read, the next read goes to a small buffer: most files
    // end there, and finding that out moves nothing already read.
    const bool Past = Done == Bytes.size();
    uint8_t* const Target = Past ? Beyond : Bytes.data() + Done;
    // One byte beyond the cap is room enough to tell that the file is too large.
    const size_t Room = Past ? static_cast<size_t>(std::min<uint64_t>(sizeof Beyond, MaxBytes + 1 - Done))
                             : Bytes.size() - Done;
    const ssize_t Count = read(File.Descriptor, Target, Room);
    if (Count < 0 && errno == EINTR) continue;
    if (Count < 0) {
      Result.Status = TReadStatus::CannotRead;
      Result.ErrorNumber = errno;
      break;
    }
    if (Count == 0) break;
    if (Past) {
      // The file goes on past the size it had: it grew, or its size was not known.
      if (Done + static_cast<size_t>(Count) > MaxBytes) {
        Bytes.clear();
        return Refuse(TReadStatus::TooLarge, 0);
      }
      Bytes.insert(Bytes.end(), Beyond, Beyond + Count);
    }
    Done += static_cast<size_t>(Count);
  }
  Bytes.resize(Done);
  Result.Shorter = Done < Expected;
  return Result;
}

std::string FileReadFault(const TFileRead& Read) {
  switch (Read.Status) {
    case TReadStatus::Done:
      return std::string();
    case TReadStatus::NotRegular:
      return "it is not a regular file";
    case TReadStatus::TooLarge:
      return "it is larger than " + std::to_string(Read.MaxBytes) + " bytes";
    case TReadStatus::CannotOpen:
    case TReadStatus::CannotRead:
      break;
  }
  if (Read.ErrorNumber == EISDIR) return "it is a directory";
  return Read.ErrorNumber ? std::strerror(Read.ErrorNumber) : "unknown error";
}
