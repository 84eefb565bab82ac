#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <random>

#include "platform/Errors.h"
#include "platform/NameBeside.h"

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
// The name is cut short where FileName's own name leaves no room for the 8 bytes added.
int CreateTemporary(const std::string& FileName, std::string& Temporary) {
  static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device Seed;
  std::mt19937 Random(Seed());
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    std::string Tag = ".";
    for (int I = 0; I < 6; ++I) Tag += Letters[Random() % (sizeof Letters - 1)];
    Temporary = NameBeside(FileName, ".", Tag);
    const int Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd >= 0 || errno != EEXIST) return Fd;
  }
  errno = EEXIST;
  return -1;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), applied whatever the
// kernel is set to: in a folder that is sticky and that everyone may write (/tmp), a link is
// followed only when it belongs to the user or to the folder's owner. Another user may plant a
// link there under the name a run will write, pointing at a file or device of the user's.
// Every component of FileName is looked at. "" when none is such a link, else why not.
std::string ForeignLinkProblem(const std::string& FileName) {
  size_t End = 0;
  while (End != std::string::npos) {
    End = FileName.find('/', End + 1);
    const std::string Path = FileName.substr(0, End);
    if (Path.empty()) continue;
    struct stat Link;
    if (::lstat(Path.c_str(), &Link) != 0) return "";  // nothing there: nothing is followed
    if (!S_ISLNK(Link.st_mode) || Link.st_uid == ::geteuid()) continue;
    const std::string Holder = Folder(Path);
    struct stat Shared;
    if (::stat(Holder.c_str(), &Shared) != 0) continue;
    const bool SharedFolder = (Shared.st_mode & S_ISVTX) && (Shared.st_mode & S_IWOTH);
    if (SharedFolder && Link.st_uid != Shared.st_uid)
      return Failure(FileName, "\"" + Path + "\" is a link in the shared folder \"" + Holder +
                                   "\" that belongs to another user (uid " + std::to_string(Link.st_uid) +
                                   "), and is not followed");
  }
  return "";
}

// Pipes opened while the names were checked, kept open for their write: a reader that is
// there then must not see the pipe closed before the picture comes.
std::map<std::string, int> HeldPipes;

// Opens a pipe for writing without waiting for a reader: -1 with errno ENXIO when it has none.
int OpenPipe(const std::string& FileName) {
  const auto Held = HeldPipes.find(FileName);
  if (Held != HeldPipes.end()) {
    const int Fd = Held->second;
    HeldPipes.erase(Held);
    return Fd;
  }
  const int Fd = ::open(FileName.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) return -1;
  // Written as any file is, waiting while the reader catches up.
  ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
  return Fd;
}

std::string PipeFailure(const std::string& FileName, int ErrorNumber) {
  return Failure(FileName, ErrorNumber == ENXIO ? "it is a pipe that nothing reads" : std::strerror(ErrorNumber));
}

}  // namespace

std::string OutputFileProblem(const std::string& FileName) {
  const std::string Dir = Folder(FileName);
  struct stat Info;
  if (::stat(Dir.c_str(), &Info) != 0)
    return Failure(FileName, errno == ENOENT ? "the folder \"" + Dir + "\" does not exist"
                                             : "the folder \"" + Dir + "\": " + std::strerror(errno));
  if (!S_ISDIR(Info.st_mode)) return Failure(FileName, "\"" + Dir + "\" is not a folder");
  if (std::string Problem = ForeignLinkProblem(FileName); !Problem.empty()) return Problem;
  if (::stat(FileName.c_str(), &Info) == 0) {
    if (S_ISDIR(Info.st_mode)) return Failure(FileName, "it is a folder");
    // Something that is written through (a device, a pipe) needs only itself to be writable.
    if (::access(FileName.c_str(), W_OK) != 0) return Failure(FileName, std::strerror(errno));
    if (S_ISFIFO(Info.st_mode) && HeldPipes.count(FileName) == 0) {
      const int Fd = OpenPipe(FileName);
      if (Fd < 0) return PipeFailure(FileName, errno);
      HeldPipes[FileName] = Fd;
    }
    if (!S_ISREG(Info.st_mode)) return "";
  } else if (errno != ENOENT) {
    // A name too long for the file system, a loop of links, a folder that may not be searched.
    return Failure(FileName, std::strerror(errno));
  }
  if (::access(Dir.c_str(), W_OK | X_OK) != 0)
    return Failure(FileName, "the folder \"" + Dir + "\" cannot be written: " + std::strerror(errno));
  return "";
}

void WriteOutputFile(const std::string& FileName, const void* Bytes, size_t Size) {
  if (std::string Problem = ForeignLinkProblem(FileName); !Problem.empty()) throw EOrreryError(Problem);
  struct stat Info;
  if (::stat(FileName.c_str(), &Info) == 0 && !S_ISREG(Info.st_mode)) {
    if (S_ISDIR(Info.st_mode)) throw EOrreryError(Failure(FileName, "it is a folder"));
    // A pipe is opened without waiting: one that nothing reads is refused, not waited on.
    const int Fd = S_ISFIFO(Info.st_mode) ? OpenPipe(FileName)
                                          : ::open(FileName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) throw EOrreryError(PipeFailure(FileName, errno));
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
