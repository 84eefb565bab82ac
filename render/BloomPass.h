// The first pass of every frame: the glow source rendered from the camera into the
// lower-left 256 x 256 of the back buffer, blurred horizontally and then vertically into
// BloomTexture. It also fixes the frame's eye position and light 0.
#pragma once

#include "render/Camera.h"

// Light 0, set with the camera's view current, so its direction is stored for that view and
// the cube faces later see it as stored here.
extern const float LightAmbient[4];
extern const float LightPosition[4];
extern const float LightSpecular[4];

// Runs the bloom chain and returns the frame's eye position (UpdateEye is called here, once
// per frame, before any view is set), then notes where the glow lies (FindGlowTiles).
// Leaves VerticalBloomProgram current, BloomTexture bound, the 256 x 256 viewport, and the
// frame's view in the modelview matrix.
TEyePos BloomPass();

// A quad over the whole viewport on the near plane, texture coordinate (0, 0) at the
// lower-left corner. Draws with whatever program, texture and blending are current; leaves
// both matrices and the matrix mode GL_MODELVIEW as it found them.
void DrawFullScreenQuad();

// Runs Draw with identity modelview and projection matrices, then puts both back.
void DrawWithIdentityMatrices(void (*Draw)());
