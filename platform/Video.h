// The platform's video system: started once by program entry, before any window exists.
#pragma once

#include <string>

// Starts SDL's video on the X display (or whatever SDL_VIDEODRIVER names). False, with the
// reason in Error, when there is no screen to open; SDL's headless drivers ("offscreen",
// "dummy") count as a screen only when SDL_VIDEODRIVER names them. With Headless, work
// that shows nothing (pictures, recordings) falls back to the offscreen (EGL) driver instead
// of failing when no screen can be opened, whatever SDL_VIDEODRIVER names; Headless is then
// set to whether it did, and Error keeps why the screen could not be opened.
bool StartVideo(std::string& Error);
bool StartVideo(std::string& Error, bool& Headless);
// Called before SDL's video starts. SDL tries its Wayland driver when X11 finds no display,
// and libwayland then writes "error: XDG_RUNTIME_DIR is invalid or not set in the
// environment." on a machine that has no session (a headless run, a service). When Wayland
// cannot be reached anyway, SDL is offered its other drivers instead, in its own order;
// SDL_VIDEODRIVER, when set, still decides. (The dummy driver stays out: SDL takes it only
// when it is named.)
void LeaveOutUnreachableWayland();
// Stops video and every other SDL subsystem still running.
void StopPlatform();

struct TScreenSize {
  int Width = 0;
  int Height = 0;
};

// The size in pixels of the primary screen, or {0, 0} when video is not running.
TScreenSize ScreenSize();
