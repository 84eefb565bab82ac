// The camera's keyboard and mouse control (its scripted tour is part of the frame:
// scene/Camera.h).
//
// The keys step the distance, the left button sets the angles from the pointer's position,
// the right button the distance; TooFar and TooClose block distance changes outwards and
// inwards.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Input.h"

// What Esc asks of the window: to close it (the window runs its close sequence once).
using TCloseRequest = std::function<void()>;

// Esc (27) calls Close; P (80) toggles PlanetsRunning; every key records the distance in
// SavedDistance; Up (38) and Down (40) step it by 10 unless the eye is too close or too far.
void FormKeyDown(const TCloseRequest& Close, uint16_t Key, TShiftState Shift);
// Bound to mouse-button presses; the buttons act through the moves.
void FormMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
// X, Y in client pixels from the top-left corner. Left button: azimuth -X / 200 and
// elevation Y / 200. Right button: distance SavedDistance - Y / 10, subject to the flags.
void FormMouseMove(TShiftState Shift, int X, int Y);
