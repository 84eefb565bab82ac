// The WebGL backend: draws a frame description (scene/FrameView.h) with the desktop's passes
// in the desktop's order, rendering into framebuffers where the desktop draws into the back
// buffer's corner and copies:
//
//   the glow source   into the 256 x 256 scene target, cleared to (0, 0, 0, 0.5): the mirror
//                     teapot's glow (reading the cube map the previous frame captured), the
//                     second teapot and the scene under the glow program;
//   the blur          horizontally into the blur target, vertically into the bloom target;
//   the cube map      six 64 x 64 faces, each the composite from the capture point: the lit
//                     scene, the glow added over it, the second teapot; the mipmaps once after
//                     the sixth face;
//   the final view    the drawing area: the composite, then the mirror teapot.
#pragma once

#include "render/webgl/WebGLResources.h"

void RenderWebFrame(const TWebResources& Resources, const TFrameView& Frame);
