/*
 * Steps the animation and draws each frame in a fixed sequence. RenderNextFrame advances the
 * shared SceneMotion, describes the result as a TFrameView and hands it to RenderFrame, whose
 * passes all draw from that one description. The bloom and cube-map passes come before the final
 * view, which clears what they left in the back buffer; the keys' overlay goes on top, ahead of
 * Hooks.Present.
 */
#include "render/gl1/Frame.h"

#include "platform/GLEntryPoints.h"
#include "render/gl1/BloomPass.h"
#include "render/gl1/CompositePass.h"
#include "render/gl1/CubeMapPass.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/KeysOverlay.h"
#include "render/gl1/SceneStartup.h"
#include "scene/Camera.h"
#include "scene/FrameBuilder.h"

void BeginFinalView(const TFrameView& Frame) {
  GL.glViewport(0, 0, Frame.Final.Width, Frame.Final.Height);
  GL.glColor3f(1, 1, 1);
  GL.glClearColor(0, 0, 0, 0);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Replaces the top of whichever matrix stack is current, so the matrix mode must be GL_MODELVIEW
  // by now.
  GL.glLoadMatrixd(Frame.Final.Composite.View.Data());
}

void DrawFinalView(const TFrameView& Frame) {
  BeginFinalView(Frame);
  CompositePass(Frame.Final.Composite);
  DrawReflectiveTeapot(Frame);  // the same eye as the view and the bloom pass
}

void RenderFrame(const TFrameView& Frame, const TFrameHooks& Hooks) {
  const auto StageEnded = [&Hooks](TFrameStage Stage) {
    if (Hooks.StageEnded) Hooks.StageEnded(Stage);
  };
  LoadProjection(Frame.Projection);
  BloomPass(Frame);
  StageEnded(TFrameStage::BloomPass);
  CubeMapPass(Frame);
  StageEnded(TFrameStage::CubeMapPass);
  DrawFinalView(Frame);
  StageEnded(TFrameStage::FinalView);

  SetTexture2D(false);
  DrawKeysOverlay(Frame.OverlayLines, Frame.Final.Width, Frame.Final.Height);
  GL.glFlush();
  if (Hooks.Present) Hooks.Present();
  UseProgram(0);
}

TFrameView RenderNextFrame(int Width, int Height, const TFrameHooks& Hooks) {
  // The camera's views keep the drawing area's own proportions; the cube faces keep the
  // projection they were captured with from the start.
  const TFrameMotion Draws = StepFrame(SceneMotion);
  const TFrameView Frame = DescribeFrame(SceneMotion, Draws, SceneResources.Bounds, Width, Height,
                                         SceneProjection(Width, Height), SceneResources.Projection);
  RenderFrame(Frame, Hooks);
  return Frame;
}
