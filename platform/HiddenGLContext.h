// A current GL context on a hidden window, for work that needs GL but shows nothing:
// --inspect, tests and benchmarks. Uses the X display when there is one, otherwise SDL's
// offscreen (EGL) driver.
#pragma once

#include <string>

#include "platform/GLContext.h"

class THiddenGLContext {
 public:
  // Throws EOrreryError when no context can be made. Width x Height is the drawable's size.
  explicit THiddenGLContext(int Width = 256, int Height = 256);
  ~THiddenGLContext();
  THiddenGLContext(const THiddenGLContext&) = delete;
  THiddenGLContext& operator=(const THiddenGLContext&) = delete;

  HDC DC() const { return DC_; }
  HGLRC RC() const { return RC_; }

 private:
  HDC DC_ = nullptr;
  HGLRC RC_ = nullptr;
};
