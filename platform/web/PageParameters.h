// The page's address parameters, as a command line of its own:
//   size=WxH    draw at W x H pixels (the canvas no longer follows the page)
//   frames=N    stop after frame N, leaving it on the canvas
//   start=N     begin at frame N, showing what a run from frame 1 shows there (the
//               desktop's --start-frame)
//   unpaced     draw the frames back to back instead of once per 30 ms
// A parameter the page does not know, or one with a malformed value, is a usage error.
#pragma once

#include <string>

struct TPageParameters {
  int Width = 0, Height = 0;  // 0: follow the page
  int Frames = 0;             // 0: no limit
  int Start = 1;              // the first frame drawn on the canvas
  bool Unpaced = false;
  std::string Error;          // set: the parameters are refused, and this says why
};

// The largest side the page draws at; WebGL's own limit may be lower still.
constexpr int MaxPageSide = 8192;

extern const char* const PageUsage;

// Query is the address's search part, with or without its leading "?".
TPageParameters ParsePageParameters(const std::string& Query);
