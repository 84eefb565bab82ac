// What the video module (liborrery_video.so, FFmpeg's libraries behind it) gives the
// program. The program loads the module only when it records: linked in, FFmpeg's hundred
// and more libraries would be loaded, relocated and kept resident by every run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/VideoEncoder.h"

// One video file being written; TVideoEncoder passes its calls on to it.
class IVideoWriter {
 public:
  virtual ~IVideoWriter() = default;
  virtual uint8_t* AcquireFrame() = 0;
  virtual void SubmitFrame() = 0;
  virtual double WaitedMs() const = 0;
  virtual bool Failed() const = 0;
  virtual std::string Error() const = 0;
  virtual int Finish() = 0;
  virtual void Abandon() = 0;
  virtual TEncoderFigures Figures() const = 0;
  virtual size_t QueueBytes() const = 0;
};

struct TVideoModule {
  // Raised whenever the layout of this table, the writer or TVideoSettings changes, so a
  // stale module left beside a new program is refused instead of misread.
  static constexpr int CurrentVersion = 2;
  int Version;
  // Both throw EOrreryError as TVideoEncoder's constructor and SoundDurationSeconds say.
  IVideoWriter* (*OpenWriter)(const TVideoSettings& Settings);
  double (*SoundDurationSeconds)(const std::string& FileName);
};

// The module's one entry point.
extern "C" const TVideoModule* OrreryVideoModule();
constexpr const char* VideoModuleEntry = "OrreryVideoModule";
constexpr const char* VideoModuleFile = "liborrery_video.so";
