// What the viewer sees apart from the reflective teapot: the lit scene, the blurred bright
// image added over it, then the second teapot. Draws into whatever viewport the caller set
// up (once per cube face and once for the final view), under the composite's view.
#pragma once

#include "scene/FrameView.h"

// DrawLitScene, AddSceneGlow, DrawSecondTeapot. Leaves blending off, the depth test on and
// TextureCombSphereProgram current.
void CompositePass(const TCompositeDraw& Composite);

// The pass in its three steps, for whoever times them one by one.
// The scene under TextureCombProgram: one of the frame's scene draws.
void DrawLitScene(const TSceneDraw& Scene);
// This frame's BloomTexture added over the whole view (AddGlow), drawn where it holds light.
void AddSceneGlow();
// The second teapot under TextureCombSphereProgram.
void DrawSecondTeapot(const TModelDraw& Teapot);

// The glow added over what is drawn, alpha included: BloomTexture bound, additive blending
// and no depth test while DrawQuads draws with the program and texturing current. Leaves
// blending off and the depth test on.
void AddGlow(void (*DrawQuads)());
