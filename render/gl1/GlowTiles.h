// Which parts of the blurred glow hold any light. The glow is added over the whole view, but
// most of BloomTexture is black and adding black changes nothing, so the overlay is drawn
// only over the parts that can add something: on a CPU rasteriser a full-screen blended,
// magnified texture pass is one of the dearest things in the frame.
#pragma once

// Reads BloomTexture back and notes in PassNotes.GlowTiles, for each of its 8 x 8 texel
// tiles, whether linear filtering anywhere over the tile can return a non-black colour. The
// findings hold for this BloomTexture only: after a new one is created every tile counts as
// lit until the next find. Leaves BloomTexture bound.
void FindGlowTiles();

// The quad of DrawFullScreenQuad, drawn over the lit tiles only: every pixel it covers gets
// the texture coordinate the whole quad would give it, and no pixel is covered twice.
void DrawGlowTiles();

// True when a black texel of the bound 2D texture adds nothing under the GL state in effect
// now, as the backend set it: the fixed-function pipeline (program 0) texturing from the 2D
// target in GL_MODULATE or GL_REPLACE mode, cube mapping and coordinate generation off; so
// also inside DrawTexelsPassedThrough. Under a program nothing says what a black texel gives: a blur
// spreads the light past the tiles' edges, the teapot's glaze adds colour of its own.
bool BlackGlowAddsNothing();

// The glow overlay: DrawGlowTiles where that is the same picture (BlackGlowAddsNothing),
// DrawFullScreenQuad otherwise.
void DrawGlowOverlay();
