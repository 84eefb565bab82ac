#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/Errors.h"

namespace {

std::string Folder(const std::string& FileName) {
  const size_t Slash = FileName.rfind('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : FileName.substr(0, Slash);
}

std::string Failure(const std::string& FileName, const std::string& Reason) {
  return "Cannot write \"" + FileName + "\": " + Reason;
}

[[noreturn]] void Fail(const std::string& FileName, int ErrorNumber) {
  throw EOrreryError(Failure(FileName, std::strerror(ErrorNumber)));
}

// Writes everything to Fd; the errno of the failure, 0 when all went.
int WriteAll(int Fd, const void* Bytes, size_t Size) {
  const char* Next = static_cast<const char*>(Bytes);
  while (Size > 0) {
    const ssize_t Written = ::write(Fd, Next, Size);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (Written == 0) return ENOSPC;
    Next += Written;
    Size -= static_cast<size_t>(Written);
  }
  return 0;
}

// A name beside FileName that no file has yet, created for this write only: ".NAME.XXXXXX",
// opened with O_EXCL (so a file or link already there is never opened) and the mode a new
// file of the user's would get.
int CreateTemporary(const std::string& FileName, std::string& Temporary) {
  const size_t Slash = FileName.rfind('/');
  const std::string Base = Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
  const std::string Prefix = (Slash == std::string::npos ? "" : FileName.substr(0, Slash + 1)) + "." + Base + ".";
  static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device Seed;
  std::mt19937 Random(Seed());
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    Temporary = Prefix;
    for (int I = 0; I < 6; ++I) Temporary += Letters[Random() % (sizeof Letters - 1)];
    const int Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd >= 0 || errno != EEXIST) return Fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string OutputFileProblem(const std::string& FileName) {
  const std::string Dir = Folder(FileName);
  struct stat Info;
  if (::stat(Dir.c_str(), &Info) != 0)
    return Failure(FileName, errno == ENOENT ? "the folder \"" + Dir + "\" does not exist"
                                             : "the folder \"" + Dir + "\": " + std::strerror(errno));
  if (!S_ISDIR(Info.st_mode)) return Failure(FileName, "\"" + Dir + "\" is not a folder");
  if (::stat(FileName.c_str(), &Info) == 0) {
    if (S_ISDIR(Info.st_mode)) return Failure(FileName, "it is a folder");
    // Something that is written through (a device, a pipe) needs only itself to be writable.
    if (::access(FileName.c_str(), W_OK) != 0) return Failure(FileName, std::strerror(errno));
    if (!S_ISREG(Info.st_mode)) return "";
  }
  if (::access(Dir.c_str(), W_OK | X_OK) != 0)
    return Failure(FileName, "the folder \"" + Dir + "\" cannot be written: " + std::strerror(errno));
  return "";
}

void WriteOutputFile(const std::string& FileName, const void* Bytes, size_t Size) {
  struct stat Info;
  if (::stat(FileName.c_str(), &Info) == 0 && !S_ISREG(Info.st_mode)) {
    if (S_ISDIR(Info.st_mode)) throw EOrreryError(Failure(FileName, "it is a folder"));
    const int Fd = ::open(FileName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) Fail(FileName, errno);
    // Looked at again once open: a regular file put there meanwhile goes the safe way below.
    if (::fstat(Fd, &Info) == 0 && !S_ISREG(Info.st_mode)) {
      int Error = WriteAll(Fd, Bytes, Size);
      if (::close(Fd) != 0 && Error == 0) Error = errno;
      if (Error != 0) Fail(FileName, Error);
      return;
    }
    ::close(Fd);
  }
  // A regular file that may not be written is kept, as a plain write would keep it.
  if (::access(FileName.c_str(), F_OK) == 0 && ::access(FileName.c_str(), W_OK) != 0) Fail(FileName, errno);
  std::string Temporary;
  const int Fd = CreateTemporary(FileName, Temporary);
  if (Fd < 0) Fail(FileName, errno);
  int Error = WriteAll(Fd, Bytes, Size);
  if (::close(Fd) != 0 && Error == 0) Error = errno;
  if (Error == 0 && ::rename(Temporary.c_str(), FileName.c_str()) != 0) Error = errno;
  if (Error != 0) {
    ::unlink(Temporary.c_str());  // made by this write, so it may go
    Fail(FileName, Error);
  }
}

void WriteOutputFile(const std::string& FileName, const std::string& Bytes) {
  WriteOutputFile(FileName, Bytes.data(), Bytes.size());
}
