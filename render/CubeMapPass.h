// The environment of the mirror teapot: the scene without that teapot, rendered six times
// from a point just above it into a 64 x 64 corner and copied into the faces of
// CubeMapTexture; later in the frame the teapot is drawn reading it.
#pragma once

#include "render/Camera.h"

// The capture point is world (CaptureX, CaptureY, CaptureZ); the frame passes (-40, 0, 120)
// in this argument order. Each face is one scene draw with the bloom overlay of this frame.
// Leaves the 64 x 64 viewport, TextureCombSphereProgram current, cube-map texturing off with
// CubeMapTexture bound to the cube-map target.
void CubeMapPass(float CaptureZ, float CaptureY, float CaptureX);

// The first teapot under CubeProgram with the cube map and "CameraPos" = the frame's eye
// position. Expects the final view's viewport and view. Leaves CubeProgram current and no
// texture bound to the cube-map target.
void DrawReflectiveTeapot();

// The first teapot into the glow source, seen from Eye: only what its reflection shows of
// light-giving things (the sun), read from the cube map as the previous frame captured it
// (black before the first capture). Leaves program 0 current, no texture bound to the
// cube-map target and unit 0's environment colour at its default.
void DrawMirrorGlow(const TEyePos& Eye);
