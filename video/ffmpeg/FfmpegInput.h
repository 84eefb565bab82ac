// A media file read through FFmpeg's demuxers, with a decoder for one of its streams. The
// program opens the file itself (FileIo.h): its name is never read as a URL. The recording's
// sound track reads the music through it, and the reader of recorded videos (VideoProbe.h)
// reads the videos: one way into a file for both.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

class TFfmpegInput {
 public:
  // Opens FileName and reads its streams' parameters. Throws EOrreryError
  // ("Cannot read \"NAME\": REASON") when it cannot.
  explicit TFfmpegInput(const std::string& FileName);
  ~TFfmpegInput();
  TFfmpegInput(const TFfmpegInput&) = delete;
  TFfmpegInput& operator=(const TFfmpegInput&) = delete;

  // The best stream of Type ("no sound in it", "no video in it" when there is none).
  int BestStream(AVMediaType Type);
  // Opens the decoder that NextFrame reads Stream with.
  void OpenDecoder(int Stream);
  // The next frame decoded from the decoder's stream, into Frame (unreferenced by the
  // caller); false at the end of the file. A damaged packet is skipped, as players do.
  bool NextFrame(AVFrame* Frame);

  AVFormatContext* Format() const { return Format_; }
  AVCodecContext* Decoder() const { return Decoder_; }
  const AVStream* Stream() const { return Format_->streams[Stream_]; }
  // "Cannot read \"NAME\": " and FFmpeg's text for Code.
  [[noreturn]] void Fail(int Code) const;
  [[noreturn]] void FailDecoding(int Code) const;

 private:
  void Close();
  std::string Name_;
  int Fd_ = -1;
  AVIOContext* Io_ = nullptr;
  AVFormatContext* Format_ = nullptr;
  AVCodecContext* Decoder_ = nullptr;
  AVPacket* Packet_ = nullptr;
  int Stream_ = -1;
};
