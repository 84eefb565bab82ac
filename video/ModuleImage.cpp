/*
 * Checks from the file's own headers that a shared library is complete and built for this machine,
 * without loading it. The file is opened and confirmed to be regular, then its ELF header, its
 * segment table and the furthest byte its segments need are compared with the file size. The first
 * problem found is returned as text, and an empty string means none was found.
 */
#include "video/ModuleImage.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Reads exactly Size bytes at Offset; false for anything less.
bool ReadAt(int Fd, void* Into, size_t Size, off_t Offset) {
  size_t Done = 0;
  while (Done < Size) {
    const ssize_t Got = pread(Fd, static_cast<char*>(Into) + Done, Size - Done, Offset + off_t(Done));
    // A signal can interrupt the read before any byte arrives; that is retried, while end of file
    // or another error gives false.
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) return false;
    Done += size_t(Got);
  }
  return true;
}

std::string CheckImage(int Fd, uint64_t FileSize) {
  const std::string NotALibrary = "is not a shared library for this machine";
  ElfW(Ehdr) Header;
  unsigned char Magic[SELFMAG];
  // The magic is tested before the header size, so a short text file is called no library, while a
  // truncated ELF file is called cut short.
  if (FileSize < SELFMAG || !ReadAt(Fd, Magic, SELFMAG, 0) || std::memcmp(Magic, ELFMAG, SELFMAG) != 0)
    return NotALibrary;
  if (FileSize < sizeof Header || !ReadAt(Fd, &Header, sizeof Header, 0))
    return "is cut short: " + std::to_string(FileSize) + " bytes hold no whole header";
  // The class and byte order this program was built for, as the loader itself requires.
  const unsigned char Class = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
  const unsigned char Order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
  if (Header.e_ident[EI_CLASS] != Class ||
      Header.e_ident[EI_DATA] != Order || Header.e_type != ET_DYN || Header.e_phentsize != sizeof(ElfW(Phdr)) ||
      Header.e_phnum == 0)
    return NotALibrary;
  // For example, a 64-bit file with its table at byte 64 and 9 entries of 56 bytes has TableEnd
  // 568.
  const uint64_t TableEnd = uint64_t(Header.e_phoff) + uint64_t(Header.e_phnum) * sizeof(ElfW(Phdr));
  if (TableEnd > FileSize)
    return "is cut short: its segment table ends at byte " + std::to_string(TableEnd) + ", the file has " +
           std::to_string(FileSize);
  std::vector<ElfW(Phdr)> Segments(Header.e_phnum);
  if (!ReadAt(Fd, Segments.data(), Segments.size() * sizeof(ElfW(Phdr)), off_t(Header.e_phoff)))
    return "cannot be read";
  uint64_t Needed = 0;
  for (const ElfW(Phdr)& Segment : Segments) {
    // A segment with no bytes in the file cannot be cut short, so its offset is ignored.
    if (Segment.p_filesz == 0) continue;
    const uint64_t End = uint64_t(Segment.p_offset) + uint64_t(Segment.p_filesz);
    if (End < Segment.p_offset) return NotALibrary;  // wrapped round
    // Segments at 0 with 4096 bytes and at 8192 with 1280 give Needed 9472; a file of exactly that
    // size passes.
    if (End > Needed) Needed = End;
  }
  if (Needed > FileSize)
    return "is cut short: its segments need " + std::to_string(Needed) + " bytes, the file has " +
           std::to_string(FileSize);
  return "";
}

}  // namespace

std::string ModuleImageProblem(const std::string& File) {
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which the
  // regular-file test then turns down.
  const int Fd = open(File.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (Fd < 0) return std::strerror(errno);
  struct stat Status;
  std::string Problem;
  if (fstat(Fd, &Status) != 0) Problem = std::strerror(errno);
  else if (!S_ISREG(Status.st_mode)) Problem = "is not a regular file";
  else Problem = CheckImage(Fd, uint64_t(Status.st_size));
  close(Fd);
  return Problem;
}
