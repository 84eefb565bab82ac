// The environment of the mirror teapot: the scene without that teapot, rendered six times
// from a point just above it into a 64 x 64 corner and copied into the faces of
// CubeMapTexture; later in the frame the teapot is drawn reading it.
#pragma once

#include "scene/FrameView.h"

// The six faces of Frame.CubeFaces, each one composite of this frame with the bloom overlay.
// Leaves the 64 x 64 viewport, TextureCombSphereProgram current, cube-map texturing off with
// CubeMapTexture bound to the cube-map target, and light 0 stored for the camera's view again.
void CubeMapPass(const TFrameView& Frame);

// The first teapot under CubeProgram with the cube map and "CameraPos" = the frame's eye
// position. Expects the final view's viewport. Leaves CubeProgram current and no texture
// bound to the cube-map target.
void DrawReflectiveTeapot(const TFrameView& Frame);

// The first teapot into the glow source: only what its reflection shows of light-giving
// things (the sun), read from the cube map as the previous frame captured it (black before
// the first capture). Leaves program 0 current, no texture bound to the cube-map target and
// unit 0's environment colour at its default.
void DrawMirrorGlow(const TFrameView& Frame);
