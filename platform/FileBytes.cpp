// The whole-file read over POSIX calls: one read of the size the file system reports, then
// blocks until the end, in case the size was not known (a pipe) or has grown.
#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TFileRead ReadWholeFile(const std::string& Path, std::vector<uint8_t>& Bytes, TFileKinds Kinds) {
  TFileRead Result;
  Bytes.clear();
  const auto Refuse = [&Result](TReadStatus Status, int ErrorNumber) {
    Result.Status = Status;
    Result.ErrorNumber = ErrorNumber;
    return Result;
  };
  // A folder is refused before it is opened, so that it is named as such even when it
  // could not be opened at all.
  struct stat Info;
  if (stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode)) return Refuse(TReadStatus::CannotOpen, EISDIR);
  const int File = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (File < 0) return Refuse(TReadStatus::CannotOpen, errno);
  if (fstat(File, &Info) != 0) {
    const int Error = errno;
    close(File);
    return Refuse(TReadStatus::CannotOpen, Error);
  }
  if (S_ISDIR(Info.st_mode) || (Kinds == TFileKinds::RegularFilesOnly && !S_ISREG(Info.st_mode))) {
    close(File);
    return Refuse(TReadStatus::CannotOpen, S_ISDIR(Info.st_mode) ? EISDIR : 0);
  }
  const size_t Expected = S_ISREG(Info.st_mode) ? static_cast<size_t>(Info.st_size) : 0;
  Bytes.resize(Expected > 0 ? Expected : 4096);
  size_t Done = 0;
  for (;;) {
    if (Done == Bytes.size()) Bytes.resize(Bytes.size() + 4096);
    const ssize_t Count = read(File, Bytes.data() + Done, Bytes.size() - Done);
    if (Count < 0 && errno == EINTR) continue;
    if (Count < 0) {
      Result.Status = TReadStatus::CannotRead;
      Result.ErrorNumber = errno;
      break;
    }
    if (Count == 0) break;
    Done += static_cast<size_t>(Count);
  }
  close(File);
  Bytes.resize(Done);
  Result.Shorter = S_ISREG(Info.st_mode) && Done < Expected;
  return Result;
}
