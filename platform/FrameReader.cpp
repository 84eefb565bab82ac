/*
 * Copies finished frames out of GL in the order they were started. The constructor settles on one
 * of two paths for the reader's lifetime: GL buffers used in rotation, or one block of plain
 * memory. Start fills a slot and queues its index in Pending_; Collect takes the oldest index and
 * copies that slot out, which frees it for another Start.
 */
#include "platform/FrameReader.h"

#include <cstring>

#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "platform/GLRequirements.h"

namespace {

// Pixel pack buffers are core from GL 2.1 and an extension before. The entry points alone
// prove nothing: GLX hands out a stub for any name.
bool ContextHasPixelBuffers() {
  return ReadsPixelsIntoBuffers(reinterpret_cast<const char*>(GL.glGetString(GL_VERSION)),
                                reinterpret_cast<const char*>(GL.glGetString(GL_EXTENSIONS)));
}

}  // namespace

TFrameReader::TFrameReader(int Width, int Height)
    : Width_(Width), Height_(Height), Bytes_(size_t(Width) * Height * 3) {
  UsePixelBuffers_ = GL.glGenBuffers && GL.glBindBuffer && GL.glBufferData && GL.glMapBuffer &&
                     GL.glUnmapBuffer && GL.glDeleteBuffers && ContextHasPixelBuffers();
  if (!UsePixelBuffers_) {
    Immediate_.resize(Bytes_);
    return;
  }
  GL.glGenBuffers(BufferCount, Buffers_);
  for (unsigned Buffer : Buffers_) {
    GL.glBindBuffer(GL_PIXEL_PACK_BUFFER, Buffer);
    GL.glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(Bytes_), nullptr, GL_STREAM_READ);
  }
  GL.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void TFrameReader::Start() {
  // Checked before any GL state changes; without pixel buffers a second Start would overwrite the
  // uncollected frame.
  if (Pending() >= (UsePixelBuffers_ ? BufferCount : 1))
    throw EOrreryError("TFrameReader: every read-back buffer is still pending");
  GLint Alignment = 4;
  GL.glGetIntegerv(GL_PACK_ALIGNMENT, &Alignment);
  // Rows must be packed to fit Bytes_: at width 5 a row is 15 bytes, which an alignment of 4 would
  // pad to 16.
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (UsePixelBuffers_) {
    GL.glBindBuffer(GL_PIXEL_PACK_BUFFER, Buffers_[Next_]);
    // With a pack buffer bound, the null pointer means offset 0 in that buffer.
    GL.glReadPixels(0, 0, Width_, Height_, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    GL.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    Pending_.push_back(Next_);
    Next_ = (Next_ + 1) % BufferCount;
  } else {
    GL.glReadPixels(0, 0, Width_, Height_, GL_RGB, GL_UNSIGNED_BYTE, Immediate_.data());
    Pending_.push_back(0);
  }
  GL.glPixelStorei(GL_PACK_ALIGNMENT, Alignment);
}

bool TFrameReader::Collect(uint8_t* Into) {
  if (Pending_.empty()) return false;
  const int Index = Pending_.front();
  Pending_.pop_front();
  if (!UsePixelBuffers_) {
    std::memcpy(Into, Immediate_.data(), Bytes_);
    return true;
  }
  GL.glBindBuffer(GL_PIXEL_PACK_BUFFER, Buffers_[Index]);
  const void* Pixels = GL.glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
  if (Pixels) std::memcpy(Into, Pixels, Bytes_);
  GL.glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  GL.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Thrown only after the unbinding, so later reads don't land in this buffer; the frame has
  // already left the queue and is lost.
  if (!Pixels) throw EOrreryError("Cannot map the frame's read-back buffer");
  return true;
}

void TFrameReader::Release() {
  if (UsePixelBuffers_ && Buffers_[0]) GL.glDeleteBuffers(BufferCount, Buffers_);
  for (unsigned& Buffer : Buffers_) Buffer = 0;
  Pending_.clear();
}
