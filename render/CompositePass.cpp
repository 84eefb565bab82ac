#include "render/CompositePass.h"

#include "platform/GLEntryPoints.h"
#include "render/BloomPass.h"
#include "render/RenderTargets.h"
#include "render/Scene.h"
#include "render/Shaders.h"

void CompositePass() {
  GL.glUseProgram(TextureCombProgram);
  DrawScene();

  // The glow is added, alpha included. With the depth test off the quad writes no depth, so
  // the second teapot is still tested against the scene.
  GL.glEnable(GL_BLEND);
  GL.glBlendFunc(GL_ONE, GL_ONE);
  GL.glBindTexture(GL_TEXTURE_2D, BloomTexture);
  GL.glDisable(GL_DEPTH_TEST);
  DrawFullScreenQuad();
  GL.glDisable(GL_BLEND);
  GL.glEnable(GL_DEPTH_TEST);

  GL.glUseProgram(TextureCombSphereProgram);
  DrawTeapot2();
}
