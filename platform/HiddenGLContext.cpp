/*
 * Makes a GL context current on a hidden window and takes it down again in the destructor. The
 * constructor's order is fixed, each step needing the one before: video driver, GL libraries,
 * window, context, activation.
 */
#include "platform/HiddenGLContext.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/Errors.h"
#include "platform/Video.h"

namespace {

// SDL's X11 driver when a display answers, else the EGL offscreen driver.
void StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  LeaveOutUnreachableWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
  // Copied now, because the second attempt can replace SDL's error text and the exception reports
  // both.
  const std::string FirstError = SDL_GetError();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw EOrreryError("No video driver: " + FirstError + "; offscreen: " + SDL_GetError());
}

}  // namespace

THiddenGLContext::THiddenGLContext(int Width, int Height) {
  StartVideo();
  if (!LoadGLLibraries("libGL.so.1", "libGLU.so.1"))
    throw EOrreryError("Cannot load libGL.so.1 and libGLU.so.1");
  TPixelFormat Format;
  ApplyPixelFormat(Format);
  SDL_Window* Window = SDL_CreateWindow("orrery (hidden)", 0, 0, Width, Height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!Window) throw EOrreryError(std::string("Cannot create a hidden window: ") + SDL_GetError());
  DC_ = reinterpret_cast<HDC>(Window);
  try {
    RC_ = CreateGLContext(DC_, Format);
    ActivateGLContext(DC_, RC_);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the window and context are
    // released here; RC_ is still null if CreateGLContext itself threw.
    DeleteGLContext(RC_);
    SDL_DestroyWindow(Window);
    throw;
  }
}

THiddenGLContext::~THiddenGLContext() {
  DeactivateGLContext();
  DeleteGLContext(RC_);
  SDL_DestroyWindow(reinterpret_cast<SDL_Window*>(DC_));
}
