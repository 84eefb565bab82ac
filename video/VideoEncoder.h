// Writing rendered frames and a sound track as one video file, through FFmpeg's libraries:
// H.264 (libx264, yuv420p) with AAC sound in MP4 (+faststart) or Matroska, chosen by the
// file's extension. One frame lasts exactly 30 ms (time base 3/100 s) and the sound starts
// with the first frame, so pictures and sound stay in sync over the whole file.
//
// The file is written under a temporary name beside the asked one ("NAME.XXXXXX.part", a file
// made afresh that never takes over what stands there) and renamed at Finish; a file that is abandoned (an error, or destruction without Finish) is removed, so
// no broken file is ever left under the asked name. Conversion, encoding and writing run on a
// thread of their own, fed through a bounded queue of frame buffers: memory does not grow with
// the length of the video.
//
// FFmpeg's libraries are not linked into the program: they live in a module of their own
// (video/ffmpeg/), loaded from the program's folder the first time a video is written or a
// sound's length is asked for. video/VideoModule.h is the contract between the two.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "video/VideoFileNames.h"
#include "video/VideoModule.h"

// The playing time in seconds of a sound file. Throws EOrreryError naming the file when it
// cannot be read, or when the video module cannot be loaded.
double SoundDurationSeconds(const std::string& FileName);

class TVideoEncoder {
 public:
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
  // Finish for a recording that was stopped short: where a file already stands under the
  // asked name it stays (a stopped re-recording must not cost the user the old video), and
  // the video goes under a new name beside it, "NAME-frames-1-to-N.EXT" (N the frames it
  // holds; "-2", "-3", ... added while that name is taken too), which KeptAs receives;
  // KeptAs is the asked name when nothing stood there.
  int FinishBeside(std::string& KeptAs);
  // Stops the thread and removes the temporary file.
  void Abandon();

  TEncoderFigures Figures() const;
  // Bytes held in frame buffers by the queue (not counting the codec's own).
  size_t QueueBytes() const;

 private:
  std::unique_ptr<IVideoWriter> Writer_;  // the video module's writer
};
