// The quad that covers the whole viewport, and the identity matrices it is drawn under: the
// blurs, the glow overlay and its tiles all draw through these.
#pragma once

// Runs Draw with identity modelview and projection matrices, then puts both back. Leaves
// the matrix mode GL_MODELVIEW.
void DrawWithIdentityMatrices(void (*Draw)());

// A quad over the whole viewport on the near plane, texture coordinate (0, 0) at the
// lower-left corner. Draws with whatever program, texture and blending are current; leaves
// both matrices and the matrix mode GL_MODELVIEW as it found them.
void DrawFullScreenQuad();
