// Writing rendered frames and a sound track as one video file, through FFmpeg's libraries:
// H.264 (libx264, yuv420p) with AAC sound in MP4 (+faststart) or Matroska, chosen by the
// file's extension. One frame lasts exactly 30 ms (time base 3/100 s) and the sound starts
// with the first frame, so pictures and sound stay in sync over the whole file.
//
// The file is written under a temporary name beside the asked one ("NAME.part") and renamed
// at Finish; a file that is abandoned (an error, or destruction without Finish) is removed, so
// no broken file is ever left under the asked name. Conversion, encoding and writing run on a
// thread of their own, fed through a bounded queue of frame buffers: memory does not grow with
// the length of the video.
//
// FFmpeg's libraries are not linked into the program: they live in a module of their own
// (platform/video/), loaded from the program's folder the first time a video is written or a
// sound's length is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TVideoSettings {
  std::string FileName;          // ends in ".mp4" or ".mkv"
  int Width = 0, Height = 0;     // both even (yuv420p)
  int Crf = 14;                  // x264's constant rate factor, 0 (lossless) to 51
  // x264's speed. On two cores the rasteriser's threads and x264 share the machine, so
  // every millisecond x264 spends is taken from the frames: "ultrafast" costs about half of
  // "veryfast" per frame and, with no psycho-visual tuning, keeps the frames as close to the
  // screenshots (PSNR) at the same crf; the price is a file about four times larger.
  std::string Preset = "ultrafast";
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

// The file extensions the encoder takes, for messages: ".mp4, .mkv".
std::string VideoFileTypes();
// True when FileName ends in one of them (case-insensitive).
bool IsVideoFileName(const std::string& FileName);
// FFmpeg's muxer name for FileName's extension ("mp4", "matroska"), nullptr for others.
const char* VideoMuxerFor(const std::string& FileName);
// The temporary name a recording of FileName is written under until it is finished.
std::string VideoPartName(const std::string& FileName);

// The playing time in seconds of a sound file. Throws EOrreryError naming the file when it
// cannot be read, or when the video module cannot be loaded.
double SoundDurationSeconds(const std::string& FileName);

class IVideoWriter;

class TVideoEncoder {
 public:
  // Frames per second as a fraction: exactly 100/3 (one frame per 30 ms).
  static constexpr int FrameRateNum = 100, FrameRateDen = 3;

  // Opens the sound file and the temporary output file and starts the encoder thread. Throws
  // EOrreryError naming the asked file (not the temporary one) when anything cannot be set
  // up: unknown extension, odd or empty size, folder missing or not writable, unreadable sound,
  // a video module that is missing or does not load.
  explicit TVideoEncoder(const TVideoSettings& Settings);
  // Abandons the file (removes it) unless Finish succeeded.
  ~TVideoEncoder();
  TVideoEncoder(const TVideoEncoder&) = delete;
  TVideoEncoder& operator=(const TVideoEncoder&) = delete;

  // A free frame buffer of Width x Height RGB pixels, 3 bytes each, rows packed and bottom
  // row first (as glReadPixels with GL_PACK_ALIGNMENT 1 leaves them). Waits while every
  // buffer is queued; nullptr once the encoder has failed.
  uint8_t* AcquireFrame();
  // Queues the buffer AcquireFrame gave as the next frame.
  void SubmitFrame();
  // Milliseconds the caller has waited in AcquireFrame for a free buffer, summed.
  double WaitedMs() const;

  // True once the encoder thread met an error (a full disk, a write that failed); Error()
  // says what. Frames submitted after it are dropped.
  bool Failed() const;
  std::string Error() const;

  // Encodes what is queued, ends the sound with the last frame, writes the end of the file
  // and renames it to the asked name. Returns the number of frames in the file. Throws
  // EOrreryError (and removes the file) when the file cannot be completed.
  int Finish();
  // Stops the thread and removes the temporary file.
  void Abandon();

  TEncoderFigures Figures() const;
  // Bytes held in frame buffers by the queue (not counting the codec's own).
  size_t QueueBytes() const;

 private:
  std::unique_ptr<IVideoWriter> Writer_;  // the video module's writer
};
