#include "platform/Video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

// True when a Wayland client could reach a compositor: libwayland connects through
// WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY, or a socket in XDG_RUNTIME_DIR.
bool WaylandReachable() {
  const char* Socket = std::getenv("WAYLAND_SOCKET");
  const char* Display = std::getenv("WAYLAND_DISPLAY");
  const char* RuntimeDir = std::getenv("XDG_RUNTIME_DIR");
  return (Socket && *Socket) || (Display && Display[0] == '/') || (RuntimeDir && RuntimeDir[0] == '/');
}

}  // namespace

void LeaveOutUnreachableWayland() {
  if (WaylandReachable()) return;
  std::string Drivers;
  for (int I = 0; I < SDL_GetNumVideoDrivers(); ++I) {
    const char* Name = SDL_GetVideoDriver(I);
    if (!std::strcmp(Name, "wayland") || !std::strcmp(Name, "dummy")) continue;
    Drivers += (Drivers.empty() ? "" : ",") + std::string(Name);
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, Drivers.c_str());
}

bool StartVideo(std::string& Error) {
  // Video may be running already, for a hidden context on the offscreen driver: that is no
  // screen either.
  const bool AlreadyStarted = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!AlreadyStarted) {
    // The window's close control asks the form to close; the program decides when to end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A window as large as the screen must stay put when it loses focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window's class is the program's name, whatever its file is called, so that
    // desktops group and label its windows and match them to its menu entry (SDL reads it
    // when video starts; a class the user set is kept).
    setenv("SDL_VIDEO_X11_WMCLASS", "orrery", 0);
    LeaveOutUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Error = SDL_GetError();
      return false;
    }
  }
  // Without a display SDL falls back to a driver that shows nothing; the program needs a
  // screen unless one of those was asked for by name.
  const char* Driver = SDL_GetCurrentVideoDriver();
  const char* Asked = std::getenv("SDL_VIDEODRIVER");
  if (Driver && (!std::strcmp(Driver, "offscreen") || !std::strcmp(Driver, "dummy")) &&
      !(Asked && std::strstr(Asked, Driver))) {
    if (!AlreadyStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* Display = std::getenv("DISPLAY");
    Error = Display && *Display ? std::string("no screen was found on ") + Display
                                : "DISPLAY is not set and no other screen was found";
    return false;
  }
  return true;
}

bool StartVideo(std::string& Error, bool& Headless) {
  if (!Headless) return StartVideo(Error);
  Headless = false;
  if (StartVideo(Error)) return true;
  // No screen: SDL's offscreen driver draws through EGL without one. Set over SDL_VIDEODRIVER
  // too, which would otherwise name the driver that just failed again.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Error += std::string("; offscreen: ") + SDL_GetError();
    return false;
  }
  Headless = true;
  return true;
}

void StopPlatform() { SDL_Quit(); }

TScreenSize ScreenSize() {
  SDL_DisplayMode Mode;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &Mode) != 0) return {};
  return {Mode.w, Mode.h};
}
