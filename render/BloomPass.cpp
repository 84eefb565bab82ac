#include "render/BloomPass.h"

#include "platform/GLEntryPoints.h"
#include "render/Camera.h"
#include "render/CubeMapPass.h"
#include "render/FullScreenQuad.h"
#include "render/GlowTiles.h"
#include "render/RenderTargets.h"
#include "render/Room.h"
#include "render/Scene.h"
#include "render/SceneLight.h"
#include "render/Shaders.h"

namespace {

// The scene draws that follow the bloom pass in a frame: one per cube-map face and the final
// view.
constexpr int ScenesDrawnAfterBloom = 7;

// True when BloomProgram is in effect and the eye is inside the room: the program gives the
// room's texels black, the colour the pass clears to, and the room lies behind everything
// else, so drawing it changes no colour that is copied (only alpha, which the copy drops).
bool RoomAddsNothingToGlow(const TEyePos& Eye) {
  return ProgramInEffect(SceneResources.BloomProgram) && InsideRoom(Eye.X, Eye.Y, Eye.Z);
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
  GL.glBindTexture(GL_TEXTURE_2D, Texture);
  GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, BloomTextureSize, BloomTextureSize);
}

}  // namespace

TEyePos BeginBloomSource() {
  ClearBloomArea();
  const TEyePos Eye = UpdateEye();
  ApplyCameraView(Eye);
  SetLight0();
  return Eye;
}

void DrawBloomSource(const TEyePos& Eye) {
  // Both teapots and the whole scene give the glow source. The glow is added over the final
  // view, which sees the planets seven draws later (six cube faces and itself, all at the
  // next frame's count): drawn where they stand now, each glow would trail its body (by 140
  // degrees for Mercury in the fast window). So the source is drawn at the angles the final
  // view will use, worked out on a copy; then the real state takes this draw's one step.
  const int32_t FrameCount = SceneMotion.FrameCount;
  GL.glUseProgram(SceneResources.BloomProgram);
  const TPlanetMotion Now = SceneMotion.Planets;
  AdvancePlanetsAsDrawAt(FrameCount);
  for (int Draw = 0; Draw < ScenesDrawnAfterBloom; ++Draw) AdvancePlanetsAsDrawAt(FrameCount + 1);
  // The mirror teapot gives no light of its own, only the light it reflects. This frame's
  // cube map is captured after this pass, so the reflection comes from the previous frame's
  // capture: the teapot and the capture point stand still, and one frame's lag of the
  // planets does not show in a blurred glow.
  DrawMirrorGlow(Eye);
  GL.glUseProgram(SceneResources.BloomProgram);
  DrawTeapot2();
  DrawSceneAsItStands(!RoomAddsNothingToGlow(Eye));
  SceneMotion.Planets = Now;
  AdvancePlanetsAsDrawAt(FrameCount);  // this is one of the frame's eight scene draws
}

void BlurBloomSource(const TEyePos& Eye) {
  CopyBloomArea(SceneResources.SceneTexture);
  // No clear before the quad: it lies on the near plane and passes the depth test everywhere.
  GL.glUseProgram(SceneResources.HorizontBloomProgram);
  DrawFullScreenQuad();
  CopyBloomArea(SceneResources.BlurTexture);

  ClearBloomArea();
  ApplyCameraView(Eye);
  GL.glUseProgram(SceneResources.VerticalBloomProgram);
  DrawFullScreenQuad();
  CopyBloomArea(SceneResources.BloomTexture);
  FindGlowTiles();
}

TEyePos BloomPass() {
  const TEyePos Eye = BeginBloomSource();
  DrawBloomSource(Eye);
  BlurBloomSource(Eye);
  return Eye;
}
