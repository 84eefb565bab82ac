// The first pass of every frame: the glow source rendered from the camera into the
// lower-left 256 x 256 of the back buffer, blurred horizontally and then vertically into
// BloomTexture. It also fixes the frame's eye position and light 0.
#pragma once

#include "render/Camera.h"

// Runs the bloom chain and returns the frame's eye position (UpdateEye is called here, once
// per frame, before any view is set), then notes where the glow lies (FindGlowTiles).
// Leaves VerticalBloomProgram current, BloomTexture bound, the 256 x 256 viewport, and the
// frame's view in the modelview matrix.
TEyePos BloomPass();
