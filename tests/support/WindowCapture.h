// What a window shows on an X display, read from the server as a user's screenshot tool
// would (XGetImage): the tests' view of the picture on screen, independent of the program's
// own read-back.
#pragma once

#include <string>

#include "platform/Screenshot.h"

// The window WindowId ("0x..." or decimal, as xwininfo and xdotool print it) on Display;
// an empty image (0 x 0) when it cannot be read.
TRgbImage CaptureWindow(const std::string& Display, const std::string& WindowId);
