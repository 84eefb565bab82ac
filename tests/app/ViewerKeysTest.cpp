// The viewer's keys from SDL's key codes to the commands the window carries out, and where in
// the tour each command that moves in time lands: no window needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>

#include "platform/Input.h"
#include "scene/ViewerKeys.h"

namespace {

using C = TViewerCommand;

// One key press as SDL reports it, the pause state it arrives in, and the command it must give.
// What only labels a failure.
struct TKeyCase {
  const char* What;
  int32_t SdlKey;
  uint16_t SdlMod;
  // Part of the input because the stepping keys depend on it: Right gives StepForward while paused
  // and None while running, whereas Space gives TogglePause in both states.
  bool Paused;
  TViewerCommand Expected;
};

TEST(ViewerKeys, EachKeyAsksForItsCommandAndTheDesignsKeysForNone) {
  const TKeyCase Cases[] = {
      {"Space", SDLK_SPACE, KMOD_NONE, false, C::TogglePause},
      {"Space while paused", SDLK_SPACE, KMOD_NONE, true, C::TogglePause},
      {"Right while paused", SDLK_RIGHT, KMOD_NONE, true, C::StepForward},
      {"period while paused", SDLK_PERIOD, KMOD_NONE, true, C::StepForward},
      {"Left while paused", SDLK_LEFT, KMOD_NONE, true, C::StepBack},
      {"comma while paused", SDLK_COMMA, KMOD_NONE, true, C::StepBack},
      {"keypad Right (NumLock off) while paused", SDLK_KP_6, KMOD_NONE, true, C::StepForward},
      {"Right while running", SDLK_RIGHT, KMOD_NONE, false, C::None},
      {"Left while running", SDLK_LEFT, KMOD_NONE, false, C::None},
      {"Page Up", SDLK_PAGEUP, KMOD_NONE, false, C::SeekForward},
      {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, true, C::SeekBack},
      {"Home", SDLK_HOME, KMOD_NONE, false, C::Restart},
      {"F11", SDLK_F11, KMOD_NONE, false, C::ToggleFullScreen},
      {"f", SDLK_f, KMOD_NONE, false, C::ToggleFullScreen},
      {"F12", SDLK_F12, KMOD_NONE, true, C::SavePicture},
      {"s", SDLK_s, KMOD_NONE, false, C::SavePicture},
      {"S (Shift)", SDLK_s, KMOD_LSHIFT, false, C::SavePicture},
      {"q", SDLK_q, KMOD_NONE, false, C::Close},
      {"Ctrl+Q", SDLK_q, KMOD_LCTRL, false, C::Close},
      {"Ctrl+Q (right Ctrl)", SDLK_q, KMOD_RCTRL, true, C::Close},
      {"m", SDLK_m, KMOD_NONE, false, C::ToggleMute},
      {"F1", SDLK_F1, KMOD_NONE, false, C::ShowKeys},
      {"h", SDLK_h, KMOD_NONE, true, C::ShowKeys},
      // The design's keys are the camera handler's alone.
      {"Esc", SDLK_ESCAPE, KMOD_NONE, false, C::None},
      {"P", SDLK_p, KMOD_NONE, false, C::None},
      {"Up", SDLK_UP, KMOD_NONE, true, C::None},
      {"Down", SDLK_DOWN, KMOD_NONE, false, C::None},
      // Chords that are not the viewer's.
      {"Ctrl+S", SDLK_s, KMOD_LCTRL, false, C::None},
      {"Alt+F", SDLK_f, KMOD_LALT, false, C::None},
      {"Alt+F11", SDLK_F11, KMOD_LALT, false, C::None},
      {"x", SDLK_x, KMOD_NONE, false, C::None},
  };
  // Each case goes through both stages, SDL key to virtual key and virtual key to command, so a
  // wrong mapping in either one fails here under the case's label.
  for (const TKeyCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // The modifiers matter to the key code too: keypad 6 with KMOD_NONE has NumLock off, so it
    // must come out as a key that steps like Right.
    const uint16_t Key = VirtualKeyFromSdl(Case.SdlKey, Case.SdlMod);
    // The same modifiers are passed on as a shift state, which is what separates S and Shift+S,
    // both SavePicture, from Ctrl+S, which is None.
    EXPECT_EQ(ViewerCommandForKey(Key, ShiftStateFromSdl(Case.SdlMod, 0), Case.Paused), Case.Expected);
  }
}

// A command, the frame on display when it is given, and the frame it must lead to. Frames count
// from 1.
struct TSeekCase {
  TViewerCommand Command;
  int32_t Displayed, Expected;
};

TEST(ViewerKeys, TimeMovesByOneFrameTenSecondsOrToTheStartAndNeverBeforeFrameOne) {
  // Ten seconds of the 30 ms clock.
  EXPECT_EQ(SeekFrames, 333);
  // Seeking back from 1000 gives 1000 - 333 = 667, and from 334 exactly 1; from 333 the difference
  // is 0, so the result is held at 1. At the other end INT32_MAX - 5 + 333 does not fit in
  // int32_t, so the target must stop at INT32_MAX. Commands that do not move in time return the
  // displayed frame.
  const TSeekCase Cases[] = {
      {C::StepForward, 1714, 1715}, {C::StepBack, 1714, 1713},   {C::StepBack, 2, 1},
      {C::StepBack, 1, 1},          {C::SeekForward, 1, 334},    {C::SeekForward, 1000, 1333},
      {C::SeekBack, 1000, 667},     {C::SeekBack, 334, 1},       {C::SeekBack, 333, 1},
      {C::SeekBack, 10, 1},         {C::Restart, 3000, 1},       {C::Restart, 1, 1},
      {C::SeekForward, INT32_MAX - 5, INT32_MAX}, {C::StepForward, INT32_MAX, INT32_MAX},
      {C::TogglePause, 57, 57},     {C::SavePicture, 57, 57},
  };
  for (const TSeekCase& Case : Cases) {
    // The trace shows the command as its enumerator's number, so a failure is looked up by the
    // order in TViewerCommand.
    SCOPED_TRACE(std::to_string(static_cast<int>(Case.Command)) + " from " + std::to_string(Case.Displayed));
    EXPECT_EQ(TargetFrame(Case.Command, Case.Displayed), Case.Expected);
  }
}

}  // namespace
