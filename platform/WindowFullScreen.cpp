// The window's full-screen switch (platform/Window.h).
#include <SDL.h>

#include <cstdio>

#include "platform/Window.h"

void TPlatformWindow::SetFullScreen(bool On) {
  if (!Window_ || On == FullScreen_) return;
  if (SDL_SetWindowFullscreen(Window_, On ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "orrery: cannot %s full screen: %s\n", On ? "enter" : "leave", SDL_GetError());
    return;
  }
  FullScreen_ = On;
  // Back in a window: the geometry the window had before, with the frame the manager gives
  // it now.
  if (!On && Visible_) ApplyGeometry();
}
