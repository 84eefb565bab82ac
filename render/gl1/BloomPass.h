// The first pass of every frame: the glow source rendered from the camera into the
// lower-left 256 x 256 of the back buffer, blurred horizontally and then vertically into
// BloomTexture. It also sets light 0 for the frame's view.
#pragma once

#include "scene/FrameView.h"

// Runs the bloom chain (BeginBloomSource, DrawBloomSource, BlurBloomSource). Leaves
// VerticalBloomProgram current, BloomTexture bound, the 256 x 256 viewport, and the frame's
// view in the modelview matrix.
void BloomPass(const TFrameView& Frame);

// The pass in its three steps, for whoever times them one by one.
// The corner cleared to (0, 0, 0, 0.5) in the 256 x 256 viewport, the camera's view loaded
// and light 0 set under it.
void BeginBloomSource(const TFrameView& Frame);
// Under BloomProgram: the mirror's glow, the second teapot and the scene, the bodies at the
// angles the final view will show.
void DrawBloomSource(const TFrameView& Frame);
// The source copied into SceneTexture, blurred horizontally into BlurTexture and vertically
// into BloomTexture; then where the glow lies is noted (FindGlowTiles).
void BlurBloomSource(const TFrameView& Frame);
