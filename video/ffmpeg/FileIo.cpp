/*
 * Backs FFmpeg's I/O contexts with pread and pwrite on a descriptor that is already open.
 * OpenFileIo pairs each context with a cursor on the heap, which the callbacks get as their opaque
 * pointer and CloseFileIo deletes. UseFileIo puts such a context into a format and replaces its
 * open and close hooks, so that a request for the format's own URL gets a second, read-only
 * context on the same descriptor.
 */
#include "video/ffmpeg/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace {

constexpr int BufferBytes = 64 * 1024;

// Each context keeps a position of its own and reads and writes at it, so that the muxer's
// writer and its second pass's reader can share one descriptor.
struct TFileCursor {
  int Fd;
  int64_t Position = 0;
};

// A short read is passed on as it is, and the end of the file has to be AVERROR_EOF rather than 0.
int ReadAt(void* Opaque, uint8_t* Into, int Size) {
  auto* Cursor = static_cast<TFileCursor*>(Opaque);
  while (true) {
    const ssize_t Got = pread(Cursor->Fd, Into, size_t(Size), Cursor->Position);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) return AVERROR(errno);
    if (Got == 0) return AVERROR_EOF;
    Cursor->Position += Got;
    return static_cast<int>(Got);
  }
}

// pwrite may take less than it was given: if 40000 of 65536 bytes go out, the next turn writes the
// other 25536 from where the cursor then stands.
int WriteAt(void* Opaque, uint8_t* From, int Size) {
  auto* Cursor = static_cast<TFileCursor*>(Opaque);
  int Done = 0;
  while (Done < Size) {
    const ssize_t Put = pwrite(Cursor->Fd, From + Done, size_t(Size - Done), Cursor->Position);
    if (Put < 0 && errno == EINTR) continue;
    if (Put < 0) return AVERROR(errno);
    Cursor->Position += Put;
    Done += static_cast<int>(Put);
  }
  return Done;
}

int64_t SeekTo(void* Opaque, int64_t Offset, int Whence) {
  auto* Cursor = static_cast<TFileCursor*>(Opaque);
  struct stat Status;
  // AVSEEK_SIZE only asks for the file's size, so the cursor stays where it is.
  if (Whence & AVSEEK_SIZE) return fstat(Cursor->Fd, &Status) == 0 ? int64_t(Status.st_size) : AVERROR(errno);
  // An unknown Whence leaves the -1 and ends as EINVAL, like any target before the file's start.
  int64_t Target = -1;
  switch (Whence & ~AVSEEK_FORCE) {
    case SEEK_SET: Target = Offset; break;
    case SEEK_CUR: Target = Cursor->Position + Offset; break;
    case SEEK_END:
      if (fstat(Cursor->Fd, &Status) != 0) return AVERROR(errno);
      Target = Status.st_size + Offset;
      break;
  }
  if (Target < 0) return AVERROR(EINVAL);
  Cursor->Position = Target;
  return Target;
}

// The muxer's second pass: the file it writes, read through the same descriptor. Nothing
// else is opened by name.
int OpenOwnFile(AVFormatContext* Format, AVIOContext** Io, const char* Url, int Flags, AVDictionary**) {
  // The descriptor is read through the pointer only now, so the int given to UseFileIo must still
  // exist.
  const int* Fd = static_cast<const int*>(Format->opaque);
  if (!Fd || !(Flags & AVIO_FLAG_READ) || (Flags & AVIO_FLAG_WRITE) || !Format->url ||
      std::strcmp(Url, Format->url) != 0)
    return AVERROR(EPERM);
  *Io = OpenFileIo(*Fd, false);
  return *Io ? 0 : AVERROR(ENOMEM);
}

int CloseOwnFile(AVFormatContext*, AVIOContext* Io) { return CloseFileIo(Io); }

}  // namespace

AVIOContext* OpenFileIo(int Fd, bool Write) {
  auto* Buffer = static_cast<uint8_t*>(av_malloc(BufferBytes));
  if (!Buffer) return nullptr;
  auto* Cursor = new TFileCursor{Fd};
  AVIOContext* Io = avio_alloc_context(Buffer, BufferBytes, Write ? 1 : 0, Cursor, ReadAt,
                                       Write ? WriteAt : nullptr, SeekTo);
  if (!Io) {
    av_free(Buffer);
    delete Cursor;
  }
  return Io;
}

int CloseFileIo(AVIOContext*& Io) {
  if (!Io) return 0;
  if (Io->write_flag) avio_flush(Io);
  // Read after the flush, which can fail itself, and before the context is freed.
  const int Error = Io->error;
  delete static_cast<TFileCursor*>(Io->opaque);
  // FFmpeg may have replaced the buffer since OpenFileIo, so the context's own pointer is freed;
  // avio_context_free leaves the buffer alone.
  av_freep(&Io->buffer);
  avio_context_free(&Io);
  return Error < 0 ? Error : 0;
}

void UseFileIo(AVFormatContext* Format, AVIOContext* Io, int* Fd) {
  Format->pb = Io;
  // With this flag FFmpeg leaves closing pb to whoever opened it.
  Format->flags |= AVFMT_FLAG_CUSTOM_IO;
  Format->opaque = Fd;
  Format->io_open = OpenOwnFile;
  Format->io_close2 = CloseOwnFile;
}

int OpenFileForReading(const std::string& FileName) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int Fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) throw EOrreryError("Cannot read \"" + FileName + "\": " + std::strerror(errno));
  struct stat Status;
  if (fstat(Fd, &Status) != 0 || !S_ISREG(Status.st_mode)) {
    close(Fd);
    throw EOrreryError("Cannot read \"" + FileName + "\": not a regular file");
  }
  fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
  return Fd;
}
