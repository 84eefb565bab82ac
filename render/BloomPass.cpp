#include "render/BloomPass.h"

#include "platform/GLEntryPoints.h"
#include "render/FullScreenQuad.h"
#include "render/GlowTiles.h"
#include "render/RenderTargets.h"
#include "render/Scene.h"
#include "render/SceneLight.h"
#include "render/Shaders.h"

namespace {

void ClearBloomArea() {
  GL.glClearColor(0, 0, 0, 0.5f);
  ClearCorner(BloomTextureSize);
  GL.glLoadIdentity();
  GL.glViewport(0, 0, BloomTextureSize, BloomTextureSize);
}

// The textures were defined at this size and format when they were created: copying into
// them leaves their storage in place instead of allocating and clearing it anew.
void CopyBloomArea(GLuint Texture) {
  GL.glBindTexture(GL_TEXTURE_2D, Texture);
  GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, BloomTextureSize, BloomTextureSize);
}

}  // namespace

TEyePos BloomPass() {
  ClearBloomArea();
  const TEyePos Eye = UpdateEye();
  ApplyCameraView(Eye);

  SetLight0();

  // Both teapots and the whole scene give the glow source; this is one of the frame's eight
  // scene draws.
  GL.glUseProgram(BloomProgram);
  DrawTeapot1();
  DrawTeapot2();
  DrawScene();
  CopyBloomArea(SceneTexture);

  // No clear before the quad: it lies on the near plane and passes the depth test everywhere.
  GL.glUseProgram(HorizontBloomProgram);
  DrawFullScreenQuad();
  CopyBloomArea(BlurTexture);

  ClearBloomArea();
  ApplyCameraView(Eye);
  GL.glUseProgram(VerticalBloomProgram);
  DrawFullScreenQuad();
  CopyBloomArea(BloomTexture);
  FindGlowTiles();
  return Eye;
}
