// Keyboard and mouse as the form's handlers see them: 16-bit virtual-key codes, a shift
// state holding the modifier keys and the mouse buttons, client-area pointer coordinates.
#pragma once

#include <cstdint>

using TShiftState = uint16_t;
enum : TShiftState {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,   // left mouse button held
  ssRight = 1 << 4,  // right mouse button held
  ssMiddle = 1 << 5,
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle, mbOther };

// Virtual-key codes of the keys the handlers look at; the other keys map to their own
// codes (letters and digits to their upper-case characters, and so on).
enum : uint16_t {
  VkBack = 8, VkTab = 9, VkClear = 12, VkReturn = 13, VkShift = 16, VkControl = 17, VkMenu = 18,
  VkP = 80, VkPause = 19, VkCapital = 20, VkEscape = 27, VkSpace = 32, VkPrior = 33, VkNext = 34,
  VkEnd = 35, VkHome = 36, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40,
  VkInsert = 45, VkDelete = 46, VkNumpad0 = 96, VkMultiply = 106, VkAdd = 107,
  VkSubtract = 109, VkDecimal = 110, VkDivide = 111, VkF1 = 112, VkNumLock = 144,
  VkScroll = 145,
  // A key with no code of its own still counts as a key-down.
  VkUnmapped = 0xFF,
};

// The virtual-key code of an SDL key code (the layout's meaning of the key) under SDL's
// modifier bits. SDL names the keypad's keys by their digits whatever the NumLock state;
// with NumLock off they are the cursor keys printed below the digits (keypad 8 is Up, 2 is
// Down, 4 Left, 6 Right, 7 Home, 1 End, 9 Page Up, 3 Page Down, 0 Insert, the point
// Delete, 5 Clear), and they send those keys' codes, as on the platform the handlers were
// written for.
uint16_t VirtualKeyFromSdl(int32_t SdlKey, uint16_t SdlMod);
// The shift state from SDL's modifier bits and mouse-button mask.
TShiftState ShiftStateFromSdl(uint16_t SdlMod, uint32_t SdlButtons);
