// The camera: it orbits the world origin and always looks at it, z up. Its state (distance,
// two angles, the limit flags and the frame's eye position) lives in TSceneMotion; the eye
// position is derived from it once per frame, before any view is set up, and the whole frame
// uses it.
//
// The scripted tour runs by frame number: still up to frame 20, then it swings the camera
// over the sun (phase A, frames 21 to 999), holds for frames 1000 to 1010 and from 1011 on
// keeps pulling the camera back towards a close view (phase B). At most one quantity moves
// per frame. The keyboard and the mouse change the same state between frames
// (scene/CameraInput.h).
#pragma once

#include "scene/Matrix4.h"
#include "scene/SceneMotion.h"

// One step of the tour, reading Motion.FrameCount: the first step of every frame.
void StepCameraTour(TSceneMotion& Motion);

// Derives Motion.EyePos from the camera state and updates TooFar and TooClose. A coordinate
// exactly on a box face leaves the flag as it was.
TEyePos UpdateEye(TSceneMotion& Motion);

// The view from Eye towards the origin, up (0, 0, 2): gluLookAt's matrix.
TMatrix4 CameraView(const TEyePos& Eye);

// The projection every view uses: 60 degrees vertically, the drawing area's width over its
// height, planes at 0.05 and 2000.
TMatrix4 SceneProjection(int Width, int Height);
