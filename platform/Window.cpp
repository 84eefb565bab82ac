#include "platform/Window.h"

#include <SDL.h>

#include "platform/Errors.h"
#include "platform/WindowIcon.h"
#include "platform/X11WindowWatch.h"

namespace {

// The program's icon on the window (_NET_WM_ICON on X11), so that task bars and switchers show
// it beside the caption. A window without it still works: a failure is passed over.
void SetProgramIcon(SDL_Window* Window) {
  const TWindowIcon Icon = ProgramWindowIcon();
  SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Icon.Rgba), Icon.Width, Icon.Height,
                                                            32, Icon.Width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!Surface) return;
  SDL_SetWindowIcon(Window, Surface);
  SDL_FreeSurface(Surface);
}

}  // namespace

TPlatformWindow::~TPlatformWindow() {
  if (Window_) DestroyWatchedWindow(Window_);
}

void TPlatformWindow::SetCaption(const std::string& Caption) {
  Caption_ = Caption;
  if (Window_) SDL_SetWindowTitle(Window_, Caption_.c_str());
}

void TPlatformWindow::SetBounds(int Left, int Top, int OuterWidth, int OuterHeight) {
  Bounds_ = {Left, Top, OuterWidth, OuterHeight};
  ClientSizeGiven_ = false;
  if (Window_) ApplyGeometry();
}

void TPlatformWindow::SetClientBounds(int OuterLeft, int OuterTop, int ClientWidth, int ClientHeight) {
  Bounds_ = {OuterLeft, OuterTop, ClientWidth, ClientHeight};
  ClientSizeGiven_ = true;
  if (Window_) ApplyGeometry();
}

HDC TPlatformWindow::GetDC() {
  if (!Window_) {
    // SDL picks the X visual when the window is made, so the pixel format comes first.
    ApplyPixelFormat(TPixelFormat());
    const int Width = Bounds_.Width > 0 ? Bounds_.Width : 1;
    const int Height = Bounds_.Height > 0 ? Bounds_.Height : 1;
    Window_ = SDL_CreateWindow(Caption_.c_str(), Bounds_.Left, Bounds_.Top, Width, Height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                   SDL_WINDOW_ALLOW_HIGHDPI);
    if (!Window_) throw EOrreryError(std::string("Cannot create the window: ") + SDL_GetError());
    SetProgramIcon(Window_);
    // Destroyed by another client, it is closed as a close request closes it.
    WatchForWindowDestruction(Window_);
  }
  return reinterpret_cast<HDC>(Window_);
}

void TPlatformWindow::ReleaseDC(HDC) {}

uint32_t TPlatformWindow::WindowId() const { return Window_ ? SDL_GetWindowID(Window_) : 0; }

TRect TPlatformWindow::ClientRect() const {
  TRect Rect;
  if (!Window_) return Rect;
  SDL_GetWindowPosition(Window_, &Rect.Left, &Rect.Top);
  SDL_GL_GetDrawableSize(Window_, &Rect.Width, &Rect.Height);
  return Rect;
}

TFrameExtents TPlatformWindow::FrameExtents() const {
  TFrameExtents Extents;
  if (!Window_ ||
      SDL_GetWindowBordersSize(Window_, &Extents.Top, &Extents.Left, &Extents.Bottom,
                               &Extents.Right) != 0)
    return TFrameExtents();
  return Extents;
}

void TPlatformWindow::Show() {
  if (!Window_) GetDC();
  SDL_ShowWindow(Window_);
  Visible_ = true;
  ApplyGeometry();
}

bool TPlatformWindow::FollowFrameExtents() {
  if (!Window_ || !Visible_ || FullScreen_) return false;
  const TFrameExtents Now = FrameExtents();
  if (Now.Left == Applied_.Left && Now.Top == Applied_.Top && Now.Right == Applied_.Right &&
      Now.Bottom == Applied_.Bottom)
    return false;
  ApplyGeometry();
  return true;
}

// SDL positions and sizes the client area; the outer rectangle is the client area grown by
// the frame, so the client goes inside the requested bounds by the frame's extents (or, with
// the client size given, keeps that size and the frame grows round it).
void TPlatformWindow::ApplyGeometry() {
  const TFrameExtents Frame = FrameExtents();
  const int Width = ClientSizeGiven_ ? Bounds_.Width : Bounds_.Width - Frame.Left - Frame.Right;
  const int Height = ClientSizeGiven_ ? Bounds_.Height : Bounds_.Height - Frame.Top - Frame.Bottom;
  SDL_SetWindowPosition(Window_, Bounds_.Left + Frame.Left, Bounds_.Top + Frame.Top);
  SDL_SetWindowSize(Window_, Width > 0 ? Width : 1, Height > 0 ? Height : 1);
  Applied_ = Frame;
}
