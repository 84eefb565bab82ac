// The camera: it orbits the world origin and always looks at it, z up. Its state (distance,
// two angles, the limit flags and the frame's eye position) lives in SceneMotion; the eye
// position is derived from it once per frame by the bloom pass, and the rest of the frame
// reuses it.
//
// The scripted tour runs by frame number: still up to frame 20, then it swings the camera
// over the sun (phase A, frames 21 to 999), holds for frames 1000 to 1010 and from 1011 on
// keeps pulling the camera back towards a close view (phase B). At most one quantity moves
// per frame. The input handlers that change the state live in app/.
#pragma once

#include "render/SceneState.h"

// One step of the tour; the first step of every frame, reading FrameCount.
void StepCameraTour();

// Derives SceneMotion.EyePos from the camera state and updates TooFar and TooClose. A
// coordinate exactly on a box face leaves the flag as it was.
TEyePos UpdateEye();

// gluLookAt from Eye towards the origin, up (0, 0, 2), multiplied onto the current matrix.
void ApplyCameraView(const TEyePos& Eye);
