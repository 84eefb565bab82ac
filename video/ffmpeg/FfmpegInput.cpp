/*
 * Opens a media file through FFmpeg and hands out the decoded frames of one stream. After
 * construction the order is BestStream, OpenDecoder, then NextFrame until it returns false.
 * FFmpeg's failures become EOrreryError naming the file.
 */
#include "video/ffmpeg/FfmpegInput.h"

#include <unistd.h>

#include "platform/Errors.h"
#include "video/ffmpeg/AvError.h"
#include "video/ffmpeg/FfmpegLog.h"
#include "video/ffmpeg/FileIo.h"

TFfmpegInput::TFfmpegInput(const std::string& FileName) : Name_(FileName) {
  KeepFfmpegMessagesAsChosen();
  Fd_ = OpenFileForReading(FileName);
  Packet_ = av_packet_alloc();
  Io_ = OpenFileIo(Fd_, false);
  Format_ = avformat_alloc_context();
  int Code = Packet_ && Io_ && Format_ ? 0 : AVERROR(ENOMEM);
  if (Code == 0) {
    UseFileIo(Format_, Io_, &Fd_);
    // The name only hints at the format; the bytes come from the descriptor.
    Code = avformat_open_input(&Format_, FileName.c_str(), nullptr, nullptr);
  }
  if (Code >= 0) Code = avformat_find_stream_info(Format_, nullptr);
  if (Code < 0) {
    // The destructor does not run when a constructor throws, so what was opened is released here
    // first.
    Close();
    Fail(Code);
  }
}

TFfmpegInput::~TFfmpegInput() { Close(); }

// Also serves a half-built object, whose later members may still be null. The format context goes
// before the I/O it reads through, and the descriptor goes last.
void TFfmpegInput::Close() {
  avcodec_free_context(&Decoder_);
  avformat_close_input(&Format_);  // frees a context that failed to open too
  CloseFileIo(Io_);
  av_packet_free(&Packet_);
  if (Fd_ >= 0) close(Fd_);
  Fd_ = -1;
}

void TFfmpegInput::Fail(int Code) const {
  throw EOrreryError("Cannot read \"" + Name_ + "\": " + AvError(Code));
}

void TFfmpegInput::FailDecoding(int Code) const {
  throw EOrreryError("Cannot decode \"" + Name_ + "\": " + AvError(Code));
}

int TFfmpegInput::BestStream(AVMediaType Type) {
  const int Found = av_find_best_stream(Format_, Type, -1, -1, nullptr, 0);
  if (Found < 0) {
    const char* What = Type == AVMEDIA_TYPE_AUDIO ? "sound" : "video";
    throw EOrreryError("Cannot read \"" + Name_ + "\": no " + What + " in it (" + AvError(Found) + ")");
  }
  return Found;
}

void TFfmpegInput::OpenDecoder(int Stream) {
  const AVCodecParameters* Parameters = Format_->streams[Stream]->codecpar;
  const AVCodec* Codec = avcodec_find_decoder(Parameters->codec_id);
  if (!Codec) FailDecoding(AVERROR_DECODER_NOT_FOUND);
  Decoder_ = avcodec_alloc_context3(Codec);
  if (!Decoder_) FailDecoding(AVERROR(ENOMEM));
  avcodec_parameters_to_context(Decoder_, Parameters);
  // Gives the decoder the unit in which the stream's packet timestamps are counted.
  Decoder_->pkt_timebase = Format_->streams[Stream]->time_base;
  const int Code = avcodec_open2(Decoder_, Codec, nullptr);
  if (Code < 0) FailDecoding(Code);
  Stream_ = Stream;
}

// Takes a frame from the decoder if one is ready and feeds it another packet only when it asks for
// more, since one packet may yield several frames or none. False means the decoder is fully
// drained.
bool TFfmpegInput::NextFrame(AVFrame* Frame) {
  while (true) {
    int Code = avcodec_receive_frame(Decoder_, Frame);
    if (Code == 0) return true;
    if (Code == AVERROR_EOF) return false;
    if (Code != AVERROR(EAGAIN)) FailDecoding(Code);
    Code = av_read_frame(Format_, Packet_);
    if (Code < 0) {
      avcodec_send_packet(Decoder_, nullptr);  // the end: the decoder gives what it holds
      continue;
    }
    // Packets of other streams are read and dropped.
    if (Packet_->stream_index == Stream_) {
      Code = avcodec_send_packet(Decoder_, Packet_);
      // A packet with invalid data is skipped, so one damaged spot does not end the whole
      // decoding.
      if (Code < 0 && Code != AVERROR(EAGAIN) && Code != AVERROR_INVALIDDATA) {
        av_packet_unref(Packet_);
        FailDecoding(Code);
      }
    }
    // The same packet is reused for each read, so its data must be released every time round.
    av_packet_unref(Packet_);
  }
}
