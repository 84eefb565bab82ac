#include "render/gl1/CompositePass.h"

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/GlowTiles.h"
#include "render/gl1/Scene.h"
#include "render/gl1/TexelPassThrough.h"

namespace {

// Where the state makes black add nothing the glow is drawn only where it holds any light;
// otherwise (TextureCombProgram did not build, and the program before it is still current)
// over the whole view.
void DrawOverlayQuads() {
  if (SceneProgramCurrent()) {
    // The same colours as the program's pass-through, without its lighting's cost.
    const bool Texturing = PassNotes.State.Texture2D;
    SetTexture2D(true);
    DrawTexelsPassedThrough(DrawGlowOverlay);
    if (!Texturing) SetTexture2D(false);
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
  BindTexture2D(SceneResources.BloomTexture);
  GL.glDisable(GL_DEPTH_TEST);
  DrawQuads();
  GL.glDisable(GL_BLEND);
  GL.glEnable(GL_DEPTH_TEST);
}

void DrawLitScene(const TSceneDraw& Scene) {
  UseProgram(Scene.Program);
  DrawSceneView(Scene);
}

void AddSceneGlow() { AddGlow(DrawOverlayQuads); }

void DrawSecondTeapot(const TModelDraw& Teapot) {
  UseProgram(TProgramId::TextureCombSphere);
  DrawModelView(Teapot);
}

void CompositePass(const TCompositeDraw& Composite) {
  DrawLitScene(Composite.Scene);
  AddSceneGlow();
  DrawSecondTeapot(Composite.SecondTeapot);
}
