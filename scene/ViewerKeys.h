// The viewer's own keys, beside the camera's (scene/CameraInput.h): pausing and stepping the
// tour, seeking, full screen, saving the picture, closing, muting and the keys' overlay. A
// key maps to one command; the frame loop carries it out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Input.h"

enum class TViewerCommand {
  None,
  TogglePause,       // Space
  StepForward,       // Right or "." while paused
  StepBack,          // Left or "," while paused
  SeekForward,       // Page Up: ten seconds on
  SeekBack,          // Page Down: ten seconds back
  Restart,           // Home: frame 1
  ToggleFullScreen,  // F11 or F
  SavePicture,       // F12 or S
  Close,             // Q or Ctrl+Q (Esc closes through the camera's handler)
  ToggleMute,        // M
  ShowKeys,          // F1 or H
};

// The command Key (a virtual-key code) asks for under Shift; None for the camera's keys and
// every other key. Right and Left step only while Paused (the camera's handler sees them
// either way).
TViewerCommand ViewerCommandForKey(uint16_t Key, TShiftState Shift, bool Paused);

// Ten seconds of the 30 ms frame clock.
constexpr int32_t SeekFrames = 333;

// The frame Command shows when the frame on screen is Displayed (1 for the first); Displayed
// itself for a command that does not move in time. Never before frame 1.
int32_t TargetFrame(TViewerCommand Command, int32_t Displayed);

// The keys' overlay, line by line.
const std::vector<std::string>& KeysOverlayLines();
