#include "render/gl1/TourFrames.h"

#include "platform/GLEntryPoints.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/SceneState.h"

void RenderTourTick(const TTourTick& Tick, const std::vector<std::string>& Overlay,
                    const TFrameHooks& Hooks) {
  if (Tick.FromStart && SceneResources.CubeMapTexture != 0) {
    // A fresh cube map, black as start-up made it: the first frame's mirror finds nothing
    // captured yet.
    GL.glDeleteTextures(1, &SceneResources.CubeMapTexture);
    SceneResources.CubeMapTexture = 0;
    CreateCubeMapTexture();
  }
  for (const TFrameView& Frame : Tick.Unshown) RenderFrame(Frame);
  if (Overlay.empty()) {
    RenderFrame(Tick.Shown, Hooks);
    return;
  }
  TFrameView Shown = Tick.Shown;
  Shown.OverlayLines = Overlay;
  RenderFrame(Shown, Hooks);
}
