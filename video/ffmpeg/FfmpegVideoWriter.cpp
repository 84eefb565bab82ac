// The video module: FFmpeg's encoders and muxers behind TVideoEncoder, in a library of its own
// that the program loads only when it records (video/VideoEncoder.cpp). The writer joins the
// pieces: the muxer and its file, the picture and sound encoders, and the frame queue whose
// thread runs them.
#include <memory>
#include <string>

#include "platform/Errors.h"
#include "platform/MonotonicClock.h"
#include "video/VideoModule.h"
#include "video/ffmpeg/FfmpegLog.h"
#include "video/ffmpeg/FrameQueue.h"
#include "video/ffmpeg/PictureEncoder.h"
#include "video/ffmpeg/SoundTrack.h"
#include "video/ffmpeg/VideoMuxer.h"

namespace {

// Refuses what no encoder can take before anything is opened.
void CheckSize(const TVideoSettings& Settings) {
  if (Settings.Width <= 0 || Settings.Height <= 0 || Settings.Width % 2 || Settings.Height % 2)
    throw EOrreryError("Cannot write \"" + Settings.FileName + "\": " + std::to_string(Settings.Width) + " x " +
                       std::to_string(Settings.Height) +
                       " is not a size the video can take (yuv420p needs even sides)");
}

class TFfmpegVideoWriter : public IVideoWriter {
 public:
  explicit TFfmpegVideoWriter(const TVideoSettings& Settings);
  ~TFfmpegVideoWriter() override { Abandon(); }
  uint8_t* AcquireFrame() override { return Queue_->Acquire(); }
  void SubmitFrame() override { Queue_->Submit(); }
  double WaitedMs() const override { return Queue_->WaitedMs(); }
  bool Failed() const override { return Queue_->Failed(); }
  std::string Error() const override { return Queue_->Error(); }
  int Finish() override;
  int FinishBeside(std::string& KeptAs) override;
  void Abandon() override;
  TEncoderFigures Figures() const override { return Queue_->Figures(); }
  size_t QueueBytes() const override { return Queue_->Bytes(); }

 private:
  // Finish, the file renamed by Muxer_->Finish(KeepBeside).
  int FinishAs(bool KeepBeside, std::string& FinalName);
  // One frame on the encoder's thread: the picture, then the sound up to its end.
  void EncodeFrame(const uint8_t* Frame, TEncoderFigures& Spent);

  std::unique_ptr<TVideoMuxer> Muxer_;
  std::unique_ptr<TPictureEncoder> Picture_;
  std::unique_ptr<TSoundTrack> Sound_;
  std::unique_ptr<TFrameQueue> Queue_;
  int64_t Frames_ = 0;  // frames encoded; the thread's own until Finish has stopped it
};

TFfmpegVideoWriter::TFfmpegVideoWriter(const TVideoSettings& Settings) {
  Muxer_ = std::make_unique<TVideoMuxer>(Settings.FileName);
  CheckSize(Settings);
  Picture_ = std::make_unique<TPictureEncoder>(Settings, *Muxer_);
  if (!Settings.SoundFile.empty()) Sound_ = std::make_unique<TSoundTrack>(Settings.SoundFile, *Muxer_);
  Muxer_->Start();
  Queue_ = std::make_unique<TFrameQueue>(size_t(Settings.Width) * Settings.Height * 3, Settings.QueueFrames,
                                         [this](const uint8_t* Frame, TEncoderFigures& Spent) { EncodeFrame(Frame, Spent); });
}

void TFfmpegVideoWriter::EncodeFrame(const uint8_t* Frame, TEncoderFigures& Spent) {
  const TInstant Start = MonotonicNow();
  Picture_->Encode(Frame);
  Spent.EncodeMs += MsSince(Start);
  ++Frames_;
  if (Sound_) {
    const TInstant SoundStart = MonotonicNow();
    Sound_->EncodeFor(Frames_);
    Spent.SoundMs += MsSince(SoundStart);
  }
}

int TFfmpegVideoWriter::Finish() {
  std::string FinalName;
  return FinishAs(false, FinalName);
}

int TFfmpegVideoWriter::FinishBeside(std::string& KeptAs) { return FinishAs(true, KeptAs); }

int TFfmpegVideoWriter::FinishAs(bool KeepBeside, std::string& FinalName) {
  Queue_->Stop();
  try {
    if (Queue_->Failed()) throw EOrreryError(Queue_->Error());
    // The frames the encoder still holds, then the sound up to the end of the last frame.
    Picture_->Finish();
    if (Sound_) Sound_->Finish(Frames_);
    FinalName = Muxer_->Finish(KeepBeside ? "-frames-1-to-" + std::to_string(Frames_) : std::string());
  } catch (...) {
    Abandon();
    throw;
  }
  Abandon();  // the file is in place: only the encoders are let go
  return static_cast<int>(Frames_);
}

// The queue stays, stopped, for the figures.
void TFfmpegVideoWriter::Abandon() {
  if (Queue_) Queue_->Stop();
  Sound_.reset();
  Picture_.reset();
  Muxer_.reset();
}

IVideoWriter* OpenWriter(const TVideoSettings& Settings) {
  ShowFfmpegMessages(Settings.Verbose);
  return new TFfmpegVideoWriter(Settings);
}

const TVideoModule Module = {TVideoModule::CurrentVersion, OpenWriter, SoundFileSeconds};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TVideoModule* OrreryVideoModule() {
  return &Module;
}
