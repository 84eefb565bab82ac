// The scene's front end: what frame N draws, worked out with no GL. The frame loop calls
// NextFrame once per frame; it steps the motion (the tour's step, the frame's eye, the eight
// scene draws' angles, the frame count) and describes every pass of the frame for a backend
// to draw (scene/FrameView.h).
#pragma once

#include <array>

#include "scene/Bodies.h"
#include "scene/FrameView.h"
#include "scene/SceneMotion.h"
#include "scene/ViewVolume.h"

// The models as the front end needs to know them: each slot's bounding sphere (negative
// radius for an empty slot or one with nothing to draw).
struct TSceneBounds {
  std::array<TBoundingSphere, ModelCount> Slots;
};

// The point the cube map is captured from, beside the mirror teapot.
constexpr TEyePos CubeCapturePoint = {120, 0, -40};

// Steps Motion by one frame: the tour's step (FrameCount still holding the frames before this
// one), the frame's eye (UpdateEye), the angles of its eight scene draws, FrameCount + 1.
// Returns the draws' angles.
TFrameMotion StepFrame(TSceneMotion& Motion);

// What the frame Motion has just been stepped to draws, its draws at Draws' angles, for a
// Width x Height drawing area: the camera's views (the glow source's and the final view's)
// through ViewProjection, the cube-map faces through CubeProjection. Motion is not changed:
// a paused frame is described again, with the camera as the input left it.
TFrameView DescribeFrame(const TSceneMotion& Motion, const TFrameMotion& Draws, const TSceneBounds& Bounds,
                         int Width, int Height, const TMatrix4& ViewProjection, const TMatrix4& CubeProjection);

// StepFrame, then DescribeFrame with one projection for every view.
TFrameView NextFrame(TSceneMotion& Motion, const TSceneBounds& Bounds, int Width, int Height,
                     const TMatrix4& Projection);

// The motion a run from the start has after Frames frames with no input, and the draws of its
// last frame: the scene's state at any frame is worked out, never recorded.
struct TReplayedMotion {
  TSceneMotion Motion;
  TFrameMotion Draws;
};
TReplayedMotion MotionAtFrame(int32_t Frames);

// The view of cube-map face Face (0..5, in capture order) from Capture: the faces mirror
// the world through the capture point, and together form one cube map in which the world
// direction (wx, wy, wz) from the capture point is found at (-wx, wz, -wy).
TMatrix4 CubeFaceView(int Face, const TEyePos& Capture);
