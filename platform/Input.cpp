/*
 * Translates SDL's key codes, modifier bits and mouse-button mask into the virtual-key codes and
 * shift bits of the form's handlers. A key is tried first as a keypad navigation key, then against
 * runs of consecutive codes that need only an offset, and last in a switch of single keys. Nothing
 * is remembered between calls: the result depends on the arguments alone.
 */
#include "platform/Input.h"

#include <SDL.h>

namespace {

// The keypad with NumLock off: the cursor and editing keys printed below the digits.
uint16_t KeypadNavigationKey(int32_t Key) {
  switch (Key) {
    case SDLK_KP_8: return VkUp;
    case SDLK_KP_2: return VkDown;
    case SDLK_KP_4: return VkLeft;
    case SDLK_KP_6: return VkRight;
    case SDLK_KP_7: return VkHome;
    case SDLK_KP_1: return VkEnd;
    case SDLK_KP_9: return VkPrior;
    case SDLK_KP_3: return VkNext;
    case SDLK_KP_0: return VkInsert;
    case SDLK_KP_PERIOD: return VkDelete;
    case SDLK_KP_5: return VkClear;
    // 0 stands for "not a navigation key" and sends the caller on to the other rules.
    default: return 0;
  }
}

}  // namespace

uint16_t VirtualKeyFromSdl(int32_t Key, uint16_t Mod) {
  // Has to come before the keypad digits below, which would otherwise win: keypad 8 is VkUp (38)
  // with NumLock off, but 96 + 1 + 7 = 104 with it on.
  if (!(Mod & KMOD_NUM))
    if (const uint16_t Navigation = KeypadNavigationKey(Key)) return Navigation;
  // SDL's letter codes are the lower-case characters, so SDLK_p gives 'A' + 15 = 80, which is VkP.
  if (Key >= SDLK_a && Key <= SDLK_z) return static_cast<uint16_t>('A' + (Key - SDLK_a));
  if (Key >= SDLK_0 && Key <= SDLK_9) return static_cast<uint16_t>(Key);
  if (Key >= SDLK_F1 && Key <= SDLK_F12) return static_cast<uint16_t>(VkF1 + (Key - SDLK_F1));
  // A range of its own because SDL's code for F13 does not follow that of F12; the results do run
  // on, F13 being 112 + 12 = 124.
  if (Key >= SDLK_F13 && Key <= SDLK_F24)
    return static_cast<uint16_t>(VkF1 + 12 + (Key - SDLK_F13));
  // SDL places keypad 0 after keypad 9, so 0 does not fit this offset and is left to the switch.
  if (Key >= SDLK_KP_1 && Key <= SDLK_KP_9)
    return static_cast<uint16_t>(VkNumpad0 + 1 + (Key - SDLK_KP_1));
  switch (Key) {
    case SDLK_ESCAPE: return VkEscape;
    case SDLK_UP: return VkUp;
    case SDLK_DOWN: return VkDown;
    case SDLK_LEFT: return VkLeft;
    case SDLK_RIGHT: return VkRight;
    case SDLK_BACKSPACE: return VkBack;
    case SDLK_TAB: return VkTab;
    case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: return VkReturn;
    case SDLK_SPACE: return VkSpace;
    case SDLK_PAGEUP: return VkPrior;
    case SDLK_PAGEDOWN: return VkNext;
    case SDLK_END: return VkEnd;
    case SDLK_HOME: return VkHome;
    case SDLK_INSERT: return VkInsert;
    case SDLK_DELETE: return VkDelete;
    case SDLK_PAUSE: return VkPause;
    case SDLK_CAPSLOCK: return VkCapital;
    case SDLK_NUMLOCKCLEAR: return VkNumLock;
    case SDLK_SCROLLLOCK: return VkScroll;
    // The left and right keys share one code, so a handler cannot tell them apart by it.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VkShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return VkControl;
    case SDLK_LALT: case SDLK_RALT: return VkMenu;
    case SDLK_KP_0: return VkNumpad0;
    case SDLK_KP_MULTIPLY: return VkMultiply;
    case SDLK_KP_PLUS: return VkAdd;
    case SDLK_KP_MINUS: return VkSubtract;
    case SDLK_KP_PERIOD: return VkDecimal;
    case SDLK_KP_DIVIDE: return VkDivide;
    // The US layout's punctuation keys, as the other platform numbers them.
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return VkUnmapped;
  }
}

TShiftState ShiftStateFromSdl(uint16_t Mod, uint32_t Buttons) {
  TShiftState State = 0;
  // Each KMOD mask covers the left and the right key. Shift with the left mouse button held gives
  // 1 + 8 = 9.
  if (Mod & KMOD_SHIFT) State |= ssShift;
  if (Mod & KMOD_ALT) State |= ssAlt;
  if (Mod & KMOD_CTRL) State |= ssCtrl;
  if (Buttons & SDL_BUTTON_LMASK) State |= ssLeft;
  if (Buttons & SDL_BUTTON_RMASK) State |= ssRight;
  if (Buttons & SDL_BUTTON_MMASK) State |= ssMiddle;
  return State;
}
