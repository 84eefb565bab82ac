#include "render/gl1/BloomPass.h"

#include "platform/GLEntryPoints.h"
#include "render/gl1/CubeMapPass.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/FullScreenQuad.h"
#include "render/gl1/GlowTiles.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/Room.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneLight.h"

namespace {

// True when BloomProgram is in effect and the eye is inside the room: the program gives the
// room's texels black, the colour the pass clears to, and the room lies behind everything
// else, so drawing it changes no colour that is copied (only alpha, which the copy drops).
bool RoomAddsNothingToGlow(const TBloomPassView& Bloom) {
  return ProgramInEffect(TProgramId::Bloom) && Bloom.EyeInsideRoom;
}

void ClearBloomArea() {
  GL.glClearColor(0, 0, 0, 0.5f);
  ClearCorner(BloomTextureSize);
  GL.glLoadIdentity();
  GL.glViewport(0, 0, BloomTextureSize, BloomTextureSize);
}

// The textures were defined at this size and format when they were created: copying into
// them leaves their storage in place instead of allocating and clearing it anew.
void CopyBloomArea(GLuint Texture) {
  BindTexture2D(Texture);
  GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, BloomTextureSize, BloomTextureSize);
}

}  // namespace

void BeginBloomSource(const TFrameView& Frame) {
  ClearBloomArea();
  GL.glLoadMatrixd(Frame.Bloom.View.Data());
  SetLight0(Frame.Light);
}

void DrawBloomSource(const TFrameView& Frame) {
  const TBloomPassView& Bloom = Frame.Bloom;
  UseProgram(TProgramId::Bloom);
  // The mirror teapot gives no light of its own, only the light it reflects. This frame's
  // cube map is captured after this pass, so the reflection comes from the previous frame's
  // capture: the teapot and the capture point stand still, and one frame's lag of the
  // planets does not show in a blurred glow.
  DrawMirrorGlow(Frame);
  UseProgram(TProgramId::Bloom);
  DrawModelView(Bloom.SecondTeapot);
  DrawSceneView(Bloom.Scene, !RoomAddsNothingToGlow(Bloom));
}

void BlurBloomSource(const TFrameView& Frame) {
  CopyBloomArea(SceneResources.SceneTexture);
  // No clear before the quad: it lies on the near plane and passes the depth test everywhere.
  UseProgram(TProgramId::HorizontBloom);
  DrawFullScreenQuad();
  CopyBloomArea(SceneResources.BlurTexture);

  ClearBloomArea();
  GL.glLoadMatrixd(Frame.Bloom.View.Data());
  UseProgram(TProgramId::VerticalBloom);
  DrawFullScreenQuad();
  CopyBloomArea(SceneResources.BloomTexture);
  FindGlowTiles();
}

void BloomPass(const TFrameView& Frame) {
  BeginBloomSource(Frame);
  DrawBloomSource(Frame);
  BlurBloomSource(Frame);
}
