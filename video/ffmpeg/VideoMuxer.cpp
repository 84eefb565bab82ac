#include "video/ffmpeg/VideoMuxer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"
#include "platform/MonotonicClock.h"
#include "platform/NameBeside.h"
#include "video/VideoFileNames.h"
#include "video/ffmpeg/AvError.h"
#include "video/ffmpeg/FileIo.h"

namespace {

// VideoPartTagLength random letters and digits for a temporary name.
std::string RandomTag() {
  static const char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char Bytes[VideoPartTagLength] = {};
  if (getrandom(Bytes, sizeof Bytes, 0) != ssize_t(sizeof Bytes)) {
    // Without the kernel's randomness, the time still makes a fresh name likely; O_EXCL
    // keeps an unlucky one from taking anything over.
    const uint64_t Now = static_cast<uint64_t>(MonotonicNow().time_since_epoch().count());
    for (size_t I = 0; I < sizeof Bytes; ++I) Bytes[I] = static_cast<unsigned char>(Now >> (8 * I));
  }
  std::string Tag;
  for (unsigned char Byte : Bytes) Tag += Alphabet[Byte % (sizeof Alphabet - 1)];
  return Tag;
}

// Renames From to To unless something stands under To; the errno, 0 when done. A file system
// that cannot rename that way (EINVAL) gets a hard link, which fails on an existing name too.
int RenameWithoutReplacing(const std::string& From, const std::string& To) {
  if (renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(From.c_str(), To.c_str()) != 0) return errno;
  unlink(From.c_str());
  return 0;
}

}  // namespace

TVideoMuxer::TVideoMuxer(const std::string& FileName) : FileName_(FileName) {
  const char* Muxer = VideoMuxerFor(FileName);
  if (!Muxer)
    throw EOrreryError("Cannot write \"" + FileName + "\": the file type must be one of " + VideoFileTypes());
  // A folder under the asked name would refuse the final rename only after every frame was
  // drawn. (The folder's own faults, missing or not writable, show when the temporary file is
  // made, also before the first frame.)
  struct stat Target;
  if (lstat(FileName.c_str(), &Target) == 0 && S_ISDIR(Target.st_mode)) FailWriting(AVERROR(EISDIR));
  const int Code = avformat_alloc_output_context2(&Out_, nullptr, Muxer, FileName.c_str());
  if (Code < 0) FailWriting(Code);
}

TVideoMuxer::~TVideoMuxer() { Abandon(); }

std::string TVideoMuxer::CannotWrite(int Code) const {
  return "Cannot write \"" + FileName_ + "\": " + AvError(Code);
}

void TVideoMuxer::FailWriting(int Code) const { throw EOrreryError(CannotWrite(Code)); }

AVStream* TVideoMuxer::NewStream() {
  AVStream* Stream = avformat_new_stream(Out_, nullptr);
  if (!Stream) FailWriting(AVERROR(ENOMEM));
  return Stream;
}

int TVideoMuxer::CodecFlags() const {
  return Out_->oformat->flags & AVFMT_GLOBALHEADER ? AV_CODEC_FLAG_GLOBAL_HEADER : 0;
}

bool TVideoMuxer::SkipsEncoderPriming() const { return std::strcmp(Out_->oformat->name, "mp4") == 0; }

void TVideoMuxer::Start() {
  // Opened here, not by FFmpeg, so that the name is a file's whatever it looks like; readable
  // too, for the muxer's second pass over it. Always a new file under a fresh name: O_EXCL
  // takes over no file that stands there, and no link either, not even a dangling one.
  for (int Try = 0; Try < 100 && Fd_ < 0; ++Try) {
    PartName_ = VideoPartName(FileName_, RandomTag());
    Fd_ = open(PartName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd_ < 0 && errno != EEXIST) break;
  }
  if (Fd_ < 0) FailWriting(AVERROR(errno));
  Created_ = true;
  Io_ = OpenFileIo(Fd_, true);
  if (!Io_) FailWriting(AVERROR(ENOMEM));
  UseFileIo(Out_, Io_, &Fd_);
  AVDictionary* Options = nullptr;
  // The index goes to the front, so players can start before the whole file has arrived.
  if (std::strcmp(Out_->oformat->name, "mp4") == 0) av_dict_set(&Options, "movflags", "+faststart", 0);
  int Code = avformat_write_header(Out_, &Options);
  av_dict_free(&Options);
  if (Code < 0) FailWriting(Code);
}

void TVideoMuxer::WritePackets(AVCodecContext* Codec, AVStream* Stream, AVPacket* Packet) {
  while (true) {
    int Code = avcodec_receive_packet(Codec, Packet);
    if (Code == AVERROR(EAGAIN) || Code == AVERROR_EOF) return;
    if (Code < 0) FailWriting(Code);
    av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
    Packet->stream_index = Stream->index;
    Code = av_interleaved_write_frame(Out_, Packet);
    if (Code < 0) FailWriting(Code);
  }
}

std::string TVideoMuxer::Finish(const std::string& KeepTail) {
  int Code = av_write_trailer(Out_);
  if (Code < 0) FailWriting(Code);
  Out_->pb = nullptr;
  Code = CloseFileIo(Io_);
  if (Code < 0) FailWriting(Code);
  Code = close(Fd_);  // a file system may report a failed write only now
  Fd_ = -1;
  if (Code != 0) FailWriting(AVERROR(errno));
  struct stat Standing;
  std::string FinalName = FileName_;
  if (!KeepTail.empty() && lstat(FileName_.c_str(), &Standing) == 0) {
    const size_t Dot = FileName_.rfind('.');
    const std::string Stem = FileName_.substr(0, Dot), Extension = FileName_.substr(Dot);
    int Error = EEXIST;
    for (int Try = 1; Try < 1000 && Error == EEXIST; ++Try) {
      FinalName = NameBeside(Stem, "", KeepTail + (Try > 1 ? "-" + std::to_string(Try) : "") + Extension);
      Error = RenameWithoutReplacing(PartName_, FinalName);
    }
    if (Error != 0) FailWriting(AVERROR(Error));
  } else if (std::rename(PartName_.c_str(), FileName_.c_str()) != 0) {
    FailWriting(AVERROR(errno));
  }
  Created_ = false;  // it is the asked file now, or the kept one
  Close();
  return FinalName;
}

void TVideoMuxer::Close() {
  if (Out_) Out_->pb = nullptr;
  avformat_free_context(Out_);
  Out_ = nullptr;
  CloseFileIo(Io_);
  if (Fd_ >= 0) close(Fd_);
  Fd_ = -1;
}

// Whatever failed (the header, a frame, the end of the file, closing it, the rename), the
// temporary file this muxer made goes; nothing else is ever removed.
void TVideoMuxer::Abandon() {
  Close();
  if (Created_) ::unlink(PartName_.c_str());
  Created_ = false;
}
