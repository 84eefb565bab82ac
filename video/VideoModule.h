// The contract between the program and its video module (liborrery_video.so, FFmpeg's
// libraries behind it): the settings of a recording, the figures it gives back, the writer's
// interface and the module's one entry point with its version. The program's side
// (video/VideoEncoder.cpp) and the module (video/ffmpeg/) include this header and nothing
// else of each other.
//
// The program loads the module only when it records: linked in, FFmpeg's hundred and more
// libraries would be loaded, relocated and kept resident by every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TVideoSettings {
  std::string FileName;          // ends in ".mp4" or ".mkv"
  int Width = 0, Height = 0;     // both even (yuv420p)
  int Crf = 17;                  // x264's constant rate factor, 0 (lossless) to 51
  // x264's speed. On two cores the rasteriser's threads and x264 share the machine, so
  // every millisecond x264 spends is taken from the frames: "ultrafast", the quickest.
  std::string Preset = "ultrafast";
  // B-frames between reference frames, -1 for the preset's own choice. The tour's camera
  // glides, so a frame is mostly its neighbours' average: three B-frames make "ultrafast"'s
  // files less than half as large for the same PSNR at almost no cost (the encoder's CPU time
  // at 1280 x 720 about 6 ms a frame either way), where "superfast", as small, costs twice
  // the encoder's time (its arithmetic coding most of it).
  int BFrames = 3;
  std::string Tune;              // x264's tune, "" for none
  // Chroma quantised this much finer than luma. The colour is stored at half size and the
  // picture is judged in RGB, where red and blue lean on it: -6 lifts the frames of the tour
  // by about 0.8 dB PSNR against the screenshots for about a fifth more bytes. Lowering the
  // crf instead buys the same for about as many bytes.
  int ChromaQpOffset = -6;
  // x264's threads, 0 for its own choice (1.5 a core, each holding frames of its own). One
  // thread: the encoder takes at most one core from the renderer, and no frame waits in
  // x264's pipeline.
  int Threads = 1;
  std::string SoundFile;         // an audio file (MP3) for the sound track; "" for none
  int QueueFrames = 3;           // frame buffers between the caller and the encoder thread
  // FFmpeg's and x264's own messages on standard error (x264's banner and settings when it
  // opens, its statistics when it closes); false: their errors only.
  bool Verbose = false;
};

// What the encoder thread spent, for the figures printed after a recording.
struct TEncoderFigures {
  int FramesEncoded = 0;
  double EncodeMs = 0;  // conversion, encoding and writing, summed over the frames
  double SoundMs = 0;   // decoding, resampling, encoding and writing the sound, summed
  // CPU time of the encoder's thread for all of it, summed: with x264 on that thread alone
  // (Threads 1) this is the whole cost of the video, however busy the machine.
  double ThreadCpuMs = 0;
  // The encoder's thread starts at the lowest priority, taking the time the renderer leaves
  // idle; when other programs keep the machine so busy that the caller waits on it, its work
  // moves to a thread at the normal priority from this frame on (0: it never did).
  int NormalPriorityFromFrame = 0;
};

// Frames per second as a fraction: exactly 100/3 (one frame per 30 ms tick).
constexpr int VideoFrameRateNum = 100, VideoFrameRateDen = 3;

// One video file being written. TVideoEncoder (video/VideoEncoder.h) passes its calls on to
// it and says what each does.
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
  virtual int FinishBeside(std::string& KeptAs) = 0;
};

struct TVideoModule {
  // Raised whenever the layout of this table, the writer or TVideoSettings changes, so a
  // stale module left beside a new program is refused instead of misread.
  static constexpr int CurrentVersion = 4;
  int Version;
  // Both throw EOrreryError as TVideoEncoder's constructor and SoundDurationSeconds say.
  IVideoWriter* (*OpenWriter)(const TVideoSettings& Settings);
  double (*SoundDurationSeconds)(const std::string& FileName);
};

// The module's one entry point.
extern "C" const TVideoModule* OrreryVideoModule();
constexpr const char* VideoModuleEntry = "OrreryVideoModule";
constexpr const char* VideoModuleFile = "liborrery_video.so";
