// What the viewer sees apart from the reflective teapot: the lit scene, the blurred bright
// image added over it, then the second teapot. Draws into whatever viewport and view the
// caller set up (once per cube face and once for the final view).
#pragma once

// Leaves blending off, the depth test on and TextureCombSphereProgram current.
void CompositePass();

// The glow added over what is drawn, alpha included: BloomTexture bound, additive blending
// and no depth test while DrawQuads draws with the program and texturing current. Leaves
// blending off and the depth test on.
void AddGlow(void (*DrawQuads)());
