/*
 * Encodes the image once in memory, then tries the names for the frame in turn until an exclusive
 * create succeeds. The create itself is the test for a free name, so two programs saving into one
 * folder cannot take the same one. A failed write removes the new file and throws; it does not
 * move on to the next name.
 */
#include "platform/NewPictureFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Errors.h"
#include "platform/ImageEncoders.h"

namespace {

// Enough for anyone's patience; a folder full of them is an error, not a loop.
constexpr int MaxCopies = 10000;

std::string Failure(const std::string& File, int Error) {
  return "Cannot write \"" + File + "\": " + std::strerror(Error);
}

}  // namespace

std::string NewPictureName(int Frame, int Copy) {
  char Name[64];
  // Copies 0 and 1 both give the plain name: frame 7 is orrery-0007.png, its second copy
  // orrery-0007-2.png.
  if (Copy <= 1) std::snprintf(Name, sizeof Name, "orrery-%04d.png", Frame);
  else std::snprintf(Name, sizeof Name, "orrery-%04d-%d.png", Frame, Copy);
  return Name;
}

std::string WriteNewPicture(const std::string& Folder, int Frame, const TRgbImage& Image) {
  const std::vector<uint8_t> Bytes = EncodePng(Image.Width, Image.Height, 3, Image.Pixels.data());
  const std::string Prefix = Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/";
  for (int Copy = 1; Copy <= MaxCopies; ++Copy) {
    const std::string Path = Prefix + NewPictureName(Frame, Copy);
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd < 0) {
      // Only a taken name leads to another try; other errors end the search at once.
      if (errno == EEXIST) continue;
      throw EOrreryError(Failure(Path, errno));
    }
    size_t Done = 0;
    int Error = 0;
    while (Done < Bytes.size()) {
      const ssize_t N = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
      if (N < 0 && errno == EINTR) continue;
      if (N <= 0) {
        // A write of 0 bytes sets no errno, so it is reported as a full disk.
        Error = N < 0 ? errno : ENOSPC;
        break;
      }
      Done += static_cast<size_t>(N);
    }
    if (::close(Fd) != 0 && Error == 0) Error = errno;
    if (Error != 0) {
      ::unlink(Path.c_str());  // the file this call made, unfinished
      throw EOrreryError(Failure(Path, Error));
    }
    return Path;
  }
  throw EOrreryError("Cannot write a picture of frame " + std::to_string(Frame) + " in \"" +
                     (Folder.empty() ? "." : Folder) + "\": " + NewPictureName(Frame, 1) + " to " +
                     NewPictureName(Frame, MaxCopies) + " all exist");
}
