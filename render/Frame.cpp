#include "render/Frame.h"

#include "platform/GLEntryPoints.h"
#include "render/BloomPass.h"
#include "render/Camera.h"
#include "render/CompositePass.h"
#include "render/CubeMapPass.h"
#include "render/SceneState.h"

void BeginFinalView(int Width, int Height) {
  GL.glViewport(0, 0, Width, Height);
  GL.glColor3f(1, 1, 1);
  GL.glClearColor(0, 0, 0, 0);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GL.glLoadIdentity();
  ApplyCameraView(SceneMotion.EyePos);
}

void DrawFinalView(int Width, int Height) {
  BeginFinalView(Width, Height);
  CompositePass();
  DrawReflectiveTeapot();  // the same EyePos as the view and the bloom pass
}

void RenderFrame(int Width, int Height, const TFrameHooks& Hooks) {
  const auto StageEnded = [&Hooks](TFrameStage Stage) {
    if (Hooks.StageEnded) Hooks.StageEnded(Stage);
  };
  StepCameraTour();  // FrameCount still holds the frames completed before this one
  SceneMotion.EyePos = BloomPass();  // it derives the frame's EyePos through UpdateEye
  StageEnded(TFrameStage::BloomPass);
  ++SceneMotion.FrameCount;  // the cube-map pass and the final view see the new count
  CubeMapPass(-40, 0, 120);  // captured from the world point (120, 0, -40)
  StageEnded(TFrameStage::CubeMapPass);
  DrawFinalView(Width, Height);
  StageEnded(TFrameStage::FinalView);

  GL.glDisable(GL_TEXTURE_2D);
  GL.glFlush();
  if (Hooks.Present) Hooks.Present();
  GL.glUseProgram(0);
}
