// The video file being written: FFmpeg's muxer for the asked name's type (MP4 or Matroska)
// and the temporary file it writes until Finish renames it to the asked name. The encoders
// add their streams before Start and hand it their packets afterwards.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

class TVideoMuxer {
 public:
  // The muxer for FileName's type. Throws EOrreryError naming FileName when the type is not
  // one the video can be written as, or when FileName is a folder.
  explicit TVideoMuxer(const std::string& FileName);
  // Removes the temporary file unless Finish succeeded.
  ~TVideoMuxer();
  TVideoMuxer(const TVideoMuxer&) = delete;
  TVideoMuxer& operator=(const TVideoMuxer&) = delete;

  // A new stream for an encoder, and the flags its codec needs for this container.
  AVStream* NewStream();
  int CodecFlags() const;
  // True when the container can say that a sound stream's first samples are its encoder's
  // priming, to be skipped (MP4's edit list); Matroska cannot.
  bool SkipsEncoderPriming() const;
  // Creates the temporary file and writes the file's header, once every stream is there.
  void Start();
  // Writes every packet Codec has ready (all it holds once it has been sent the end) to
  // Stream, using Packet for each.
  void WritePackets(AVCodecContext* Codec, AVStream* Stream, AVPacket* Packet);
  // Writes the end of the file and renames it to the asked name. With a KeepTail, a file that
  // stands under the asked name stays, and the video goes beside it under the asked name's
  // stem, KeepTail (and "-2", "-3", ... while that is taken) and its extension, never taking
  // over anything. Returns the name the video is under.
  std::string Finish(const std::string& KeepTail = "");
  // Closes and removes the temporary file.
  void Abandon();

  const std::string& FileName() const { return FileName_; }
  // "Cannot write \"NAME\": " and FFmpeg's text for Code, naming the asked file.
  std::string CannotWrite(int Code) const;
  [[noreturn]] void FailWriting(int Code) const;

 private:
  void Close();
  std::string FileName_, PartName_;
  AVFormatContext* Out_ = nullptr;
  int Fd_ = -1;               // the temporary file, written through Io_
  bool Created_ = false;      // the temporary file exists, made by this muxer
  AVIOContext* Io_ = nullptr;
};
