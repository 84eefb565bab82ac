// Texels written straight through, without the scene program's lighting.
//
// TextureCombProgram writes two kinds of fragment unlit: the glow overlay's (the texture
// passed through) and the room's (alpha-0 texels, shown at the image's own brightness).
// Both cover the whole view. A software rasteriser runs every branch of a shader for every
// fragment, so under that program they would pay for all the lighting of the lit objects as
// well: at 1920 x 1080 that is most of the final view's time. The fixed-function pipeline in
// GL_REPLACE mode writes the same colours from the same texture sampling, for about the
// price of a plain textured fill; the result is the same picture.
#pragma once

// True when TextureCombProgram is current and linked, so that a draw made now would write
// its texels through that program.
bool SceneProgramCurrent();

// Runs Draw with program 0 and the texture environment in GL_REPLACE mode, then makes
// TextureCombProgram current again and puts the environment back to GL_MODULATE. Draw itself must switch
// 2D texturing on (and off, if it should be off afterwards); the 2D binding is Draw's too.
void DrawTexelsPassedThrough(void (*Draw)());
