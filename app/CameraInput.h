// The camera's scripted tour and its keyboard and mouse control.
//
// The tour runs by frame number: still up to frame 20, then it swings the camera over the
// sun (phase A, frames 21 to 999), holds for frames 1000 to 1010 and from 1011 on keeps
// pulling the camera back towards a close view (phase B). At most one quantity moves per
// frame. The keys step the distance, the left button sets the angles from the pointer's
// position, the right button the distance; TooFar and TooClose block distance changes
// outwards and inwards.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Input.h"

// What Esc asks of the window: to close it (the window runs its close sequence once).
using TCloseRequest = std::function<void()>;

// One step of the tour; the first step of every frame, reading FrameCount.
void StepCameraTour();

// Esc (27) calls Close; P (80) toggles PlanetsRunning; every key records the distance in
// SavedDistance; Up (38) and Down (40) step it by 10 unless the eye is too close or too far.
void FormKeyDown(const TCloseRequest& Close, uint16_t Key, TShiftState Shift);
// Bound to mouse-button presses; the buttons act through the moves.
void FormMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
// X, Y in client pixels from the top-left corner. Left button: azimuth -X / 200 and
// elevation Y / 200. Right button: distance SavedDistance - Y / 10, subject to the flags.
void FormMouseMove(TShiftState Shift, int X, int Y);
