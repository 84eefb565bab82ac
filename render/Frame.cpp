#include "render/Frame.h"

#include "platform/GLEntryPoints.h"
#include "render/AnimationState.h"
#include "render/BloomPass.h"
#include "render/Camera.h"
#include "render/CompositePass.h"
#include "render/CubeMapPass.h"
#include "render/RenderTargets.h"

void SetFixedGLState(int Width, int Height) {
  GL.glClearColor(1, 1, 1, 1);
  GL.glClearDepth(1.0);
  GL.glEnable(GL_DEPTH_TEST);
  GL.glViewport(0, 0, Width, Height);
  SetStartupProjection(Width, Height);
  GL.glEnable(GL_COLOR_MATERIAL);
  GL.glEnable(GL_LIGHTING);
}

void SetStartupProjection(int Width, int Height) {
  GL.glMatrixMode(GL_PROJECTION);
  GL.glLoadIdentity();
  GL.gluPerspective(60.0, double(Width) / double(Height > 0 ? Height : 1), 0.05, 2000.0);
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glLoadIdentity();
}

void SetStartupGLState(int Width, int Height) {
  SetFixedGLState(Width, Height);
  CreateRenderTargets();
}

void DrawFinalView(int Width, int Height) {
  GL.glViewport(0, 0, Width, Height);
  GL.glColor3f(1, 1, 1);
  GL.glClearColor(0, 0, 0, 0);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GL.glLoadIdentity();
  ApplyCameraView(EyePos);
  CompositePass();
  DrawReflectiveTeapot();  // the same EyePos as the view and the bloom pass
}

void RenderFrame(int Width, int Height, const TFrameHooks& Hooks) {
  const auto StageEnded = [&Hooks](TFrameStage Stage) {
    if (Hooks.StageEnded) Hooks.StageEnded(Stage);
  };
  EyePos = BloomPass();  // it derives the frame's EyePos through UpdateEye
  StageEnded(TFrameStage::BloomPass);
  ++FrameCount;  // the cube-map pass and the final view see the new count
  CubeMapPass(-40, 0, 120);  // captured from the world point (120, 0, -40)
  StageEnded(TFrameStage::CubeMapPass);
  DrawFinalView(Width, Height);
  StageEnded(TFrameStage::FinalView);

  GL.glDisable(GL_TEXTURE_2D);
  GL.glFlush();
  if (Hooks.Present) Hooks.Present();
  GL.glUseProgram(0);
}
