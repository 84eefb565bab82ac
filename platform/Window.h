// The main window: caption, outer position and size, client size, and the GL drawable.
//
// The geometry is given as the OUTER rectangle, frame and caption included (the design's
// full-screen window), or as the client rectangle's size with the outer top-left corner
// (--size). On X11 the frame belongs to the window manager and its size is only known once
// the window is mapped and the manager has published its frame extents, so the window
// corrects its geometry whenever the reported extents change (without a window manager
// there is no frame and the client rectangle is the outer one).
#pragma once

#include <cstdint>
#include <string>

#include "platform/GLContext.h"

struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TFrameExtents {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TPlatformWindow {
 public:
  TPlatformWindow() = default;
  ~TPlatformWindow();
  TPlatformWindow(const TPlatformWindow&) = delete;
  TPlatformWindow& operator=(const TPlatformWindow&) = delete;

  void SetCaption(const std::string& Caption);
  const std::string& Caption() const { return Caption_; }
  // The outer rectangle the window is to occupy on the screen.
  void SetBounds(int Left, int Top, int OuterWidth, int OuterHeight);
  // The outer top-left corner and the client area's size; the frame adds to the outer size.
  void SetClientBounds(int OuterLeft, int OuterTop, int ClientWidth, int ClientHeight);
  // As last set: the outer rectangle, or (after SetClientBounds) the outer corner with the
  // client size.
  TRect Bounds() const { return Bounds_; }

  // The drawable the GL context lives on; creates the native window (hidden, GL-capable,
  // with the system's pixel format) if it does not exist yet. Throws EOrreryError when the
  // window cannot be made.
  HDC GetDC();
  // Gives the drawable back; the native window stays until destruction.
  void ReleaseDC(HDC DC);
  bool HasNativeWindow() const { return Window_ != nullptr; }
  // SDL's id of the native window (0 without one), to route events.
  uint32_t WindowId() const;

  // The drawable area in pixels; {0, 0} without a native window.
  TRect ClientRect() const;
  // The frame extents the window manager reports (all 0 without one).
  TFrameExtents FrameExtents() const;

  // Maps the window and applies the outer geometry.
  void Show();
  bool Visible() const { return Visible_; }
  // Re-applies the outer geometry if the frame extents changed since it was last applied;
  // the event loop calls it as events arrive. True when it moved or resized the window.
  bool FollowFrameExtents();

  // Full screen on the desktop's own mode (the window covers its display, no frame), or back
  // to the geometry set before; the drawing area's new size arrives as a resize.
  // (platform/WindowFullScreen.cpp)
  void SetFullScreen(bool On);
  bool FullScreen() const { return FullScreen_; }

 private:
  void ApplyGeometry();

  std::string Caption_;
  TRect Bounds_;
  bool ClientSizeGiven_ = false;  // Bounds_'s size is the client area's, not the outer one
  struct SDL_Window* Window_ = nullptr;
  bool Visible_ = false;
  TFrameExtents Applied_;
  bool FullScreen_ = false;
};
