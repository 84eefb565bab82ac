#include "render/CompositePass.h"

#include "platform/GLEntryPoints.h"
#include "render/GlowTiles.h"
#include "render/Scene.h"
#include "render/SceneState.h"
#include "render/TexelPassThrough.h"

namespace {

// Where the state makes black add nothing the glow is drawn only where it holds any light;
// otherwise (TextureCombProgram did not build, and the program before it is still current)
// over the whole view.
void DrawOverlayQuads() {
  if (SceneProgramCurrent()) {
    // The same colours as the program's pass-through, without its lighting's cost.
    const bool Texturing = GL.glIsEnabled(GL_TEXTURE_2D);
    GL.glEnable(GL_TEXTURE_2D);
    DrawTexelsPassedThrough(DrawGlowOverlay);
    if (!Texturing) GL.glDisable(GL_TEXTURE_2D);
  } else {
    DrawGlowOverlay();
  }
}

}  // namespace

void AddGlow(void (*DrawQuads)()) {
  // With the depth test off the quads write no depth, so the second teapot is still tested
  // against the scene.
  GL.glEnable(GL_BLEND);
  GL.glBlendFunc(GL_ONE, GL_ONE);
  GL.glBindTexture(GL_TEXTURE_2D, SceneResources.BloomTexture);
  GL.glDisable(GL_DEPTH_TEST);
  DrawQuads();
  GL.glDisable(GL_BLEND);
  GL.glEnable(GL_DEPTH_TEST);
}

void DrawLitScene() {
  GL.glUseProgram(SceneResources.TextureCombProgram);
  DrawScene();
}

void AddSceneGlow() { AddGlow(DrawOverlayQuads); }

void DrawSecondTeapot() {
  GL.glUseProgram(SceneResources.TextureCombSphereProgram);
  DrawTeapot2();
}

void CompositePass() {
  DrawLitScene();
  AddSceneGlow();
  DrawSecondTeapot();
}
