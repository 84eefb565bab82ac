// Reading finished frames back without waiting for them: each frame's pixels are copied into
// a pixel pack buffer (GL_PIXEL_PACK_BUFFER) as it is presented and mapped one frame later,
// while the next frame renders, so the driver need not finish the copy at once. Without
// pixel buffers (GL below 2.1) the frame is read at once with glReadPixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class TFrameReader {
 public:
  static constexpr int BufferCount = 2;

  // Width x Height from the lower-left corner of the read buffer. Needs a current context.
  TFrameReader(int Width, int Height);
  // Gives nothing back to GL: call Release while the context is current (deleting the
  // context frees the buffers too).
  ~TFrameReader() = default;
  TFrameReader(const TFrameReader&) = delete;
  TFrameReader& operator=(const TFrameReader&) = delete;

  // Starts reading the current read buffer. At most BufferCount reads may be pending.
  void Start();
  // Frames started and not yet collected.
  int Pending() const { return static_cast<int>(Pending_.size()); }
  // Copies the oldest pending frame into Into (Width x Height x 3 bytes, rows packed, bottom
  // row first) and drops it. False when nothing is pending.
  bool Collect(uint8_t* Into);
  // Deletes the pixel buffers; the reader is unusable afterwards.
  void Release();

  bool UsesPixelBuffers() const { return UsePixelBuffers_; }
  // Bytes held by the pixel buffers (on the GL side).
  size_t BufferBytes() const { return UsePixelBuffers_ ? BufferCount * Bytes_ : Bytes_; }

 private:
  int Width_, Height_;
  size_t Bytes_;
  bool UsePixelBuffers_ = false;
  unsigned Buffers_[BufferCount] = {};
  int Next_ = 0;
  std::deque<int> Pending_;         // buffer indices, oldest first
  std::vector<uint8_t> Immediate_;  // the frame read at once when there are no pixel buffers
};
