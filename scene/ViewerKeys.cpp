/*
 * Maps a key press to a viewer command, works out the frame a seek or step command leads to, and
 * holds the help text for the keys. The functions keep no playback state: the caller passes in the
 * pause flag and the displayed frame.
 */
#include "scene/ViewerKeys.h"

#include <algorithm>
#include <climits>

namespace {

// The punctuation keys as the platform numbers them (platform/Input.h).
constexpr uint16_t VkPeriod = 190;
constexpr uint16_t VkComma = 188;
constexpr uint16_t VkF11 = VkF1 + 10;
constexpr uint16_t VkF12 = VkF1 + 11;

}  // namespace

TViewerCommand ViewerCommandForKey(uint16_t Key, TShiftState Shift, bool Paused) {
  // A chord with Alt belongs to the window manager; Ctrl only closes.
  if (Shift & ssAlt) return TViewerCommand::None;
  // Returning here keeps Ctrl chords from reaching the plain letters below, so Ctrl+S saves
  // nothing. Alt is tested first, so Ctrl+Alt+Q gives None.
  if (Shift & ssCtrl) return Key == 'Q' ? TViewerCommand::Close : TViewerCommand::None;
  switch (Key) {
    case VkSpace: return TViewerCommand::TogglePause;
    case VkRight: case VkPeriod:
      // Stepping works only while paused; the seek keys below work either way.
      return Paused ? TViewerCommand::StepForward : TViewerCommand::None;
    case VkLeft: case VkComma:
      return Paused ? TViewerCommand::StepBack : TViewerCommand::None;
    case VkPrior: return TViewerCommand::SeekForward;
    case VkNext: return TViewerCommand::SeekBack;
    case VkHome: return TViewerCommand::Restart;
    case VkF11: case 'F': return TViewerCommand::ToggleFullScreen;
    case VkF12: case 'S': return TViewerCommand::SavePicture;
    case 'Q': return TViewerCommand::Close;
    case 'M': return TViewerCommand::ToggleMute;
    case VkF1: case 'H': return TViewerCommand::ShowKeys;
    default: return TViewerCommand::None;
  }
}

int32_t TargetFrame(TViewerCommand Command, int32_t Displayed) {
  // Worked in 64 bits: a frame near the counter's top seeks forward without wrapping.
  int64_t Target = Displayed;
  // Commands that do not seek or step fall to the default and keep the displayed frame.
  switch (Command) {
    case TViewerCommand::StepForward: Target += 1; break;
    case TViewerCommand::StepBack: Target -= 1; break;
    case TViewerCommand::SeekForward: Target += SeekFrames; break;
    case TViewerCommand::SeekBack: Target -= SeekFrames; break;
    case TViewerCommand::Restart: Target = 1; break;
    default: break;
  }
  // Frames count from 1, so StepBack at frame 1 stays there and a SeekBack past the start stops at
  // 1; the upper bound makes the narrowing cast lossless.
  return static_cast<int32_t>(std::clamp<int64_t>(Target, 1, INT32_MAX));
}

const std::vector<std::string>& KeysOverlayLines() {
  // Built on the first call and kept until exit, so the returned reference stays valid between
  // calls. The text is separate from the switch above and must be updated by hand when a key
  // changes.
  static const std::vector<std::string> Lines = {
      "KEYS",
      "ESC Q CTRL+Q  CLOSE",
      "SPACE         PAUSE, RESUME",
      "RIGHT LEFT . ,  STEP (PAUSED)",
      "PGUP PGDN     10 S ON, BACK",
      "HOME          FRAME 1",
      "UP DOWN       NEARER, FARTHER",
      "P             STOP THE PLANETS",
      "F11 F         FULL SCREEN",
      "F12 S         SAVE THE PICTURE",
      "M             MUSIC OFF, ON",
      "F1 H          THIS LIST",
      "MOUSE LEFT    ANGLES",
      "MOUSE RIGHT   DISTANCE",
  };
  return Lines;
}
