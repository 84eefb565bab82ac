// The first pass of every frame: the glow source rendered from the camera into the
// lower-left 256 x 256 of the back buffer, blurred horizontally and then vertically into
// BloomTexture. It also fixes the frame's eye position and light 0.
#pragma once

#include "render/SceneState.h"

// Runs the bloom chain (BeginBloomSource, DrawBloomSource, BlurBloomSource) and returns the
// frame's eye position. Leaves VerticalBloomProgram current, BloomTexture bound, the
// 256 x 256 viewport, and the frame's view in the modelview matrix.
TEyePos BloomPass();

// The pass in its three steps, for whoever times them one by one.
// The corner cleared to (0, 0, 0, 0.5) in the 256 x 256 viewport, the frame's eye worked out
// (UpdateEye: once per frame, before any view is set), the camera's view loaded and light 0
// set under it. Returns the eye.
TEyePos BeginBloomSource();
// Under BloomProgram: the mirror's glow, the second teapot and the scene, the bodies at the
// angles the final view will show; then the planets take this draw's one step.
void DrawBloomSource(const TEyePos& Eye);
// The source copied into SceneTexture, blurred horizontally into BlurTexture and vertically
// into BloomTexture; then where the glow lies is noted (FindGlowTiles).
void BlurBloomSource(const TEyePos& Eye);
