// The program's icon, which its window carries (the window manager's _NET_WM_ICON) so that
// desktops show and group it as the program it is. Its source is written by the asset
// generator at build time from the same painting as the icons the package installs.
#pragma once

#include <cstdint>

struct TWindowIcon {
  int Width = 0, Height = 0;
  const uint8_t* Rgba = nullptr;  // Width x Height pixels, 4 bytes each, rows top-down
};

TWindowIcon ProgramWindowIcon();
