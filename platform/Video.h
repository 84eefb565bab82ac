// The platform's video system: started once by program entry, before any window exists.
#pragma once

#include <string>

// Starts SDL's video on the X display (or whatever SDL_VIDEODRIVER names). False, with
// SDL's reason in Error, when there is no display to open.
bool StartVideo(std::string& Error);
// Stops video and every other SDL subsystem still running.
void StopPlatform();

struct TScreenSize {
  int Width = 0;
  int Height = 0;
};

// The size in pixels of the primary screen, or {0, 0} when video is not running.
TScreenSize ScreenSize();
