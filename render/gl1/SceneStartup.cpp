#include "render/gl1/SceneStartup.h"

#include "platform/GLEntryPoints.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/Room.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/Shaders.h"
#include "scene/Camera.h"

void StartScene(int Width, int Height, const std::function<void(TSceneStartStep)>& StepEnded) {
  const auto Ended = [&StepEnded](TSceneStartStep Step) {
    if (StepEnded) StepEnded(Step);
  };
  ResetScene();
  SetStartupGLState(Width, Height);  // ends with the cube map, the last GL step of Init
  Ended(TSceneStartStep::GLState);
  // All texturing uses unit 0.
  GL.glActiveTexture(GL_TEXTURE0);
  LoadModels();  // the 13 models (an error here skips the room and the shaders)
  Ended(TSceneStartStep::Models);
  BuildRoom();  // the room's display list
  Ended(TSceneStartStep::Room);
  LoadShaders();  // the six programs
  Ended(TSceneStartStep::Shaders);
}

void SetStartupGLState(int Width, int Height) {
  SetFixedGLState(Width, Height);
  CreateRenderTargets();
}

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
  SceneResources.Projection = SceneProjection(Width, Height);
  LoadProjection(SceneResources.Projection);
  GL.glLoadIdentity();
}

void LoadProjection(const TMatrix4& Projection) {
  GL.glMatrixMode(GL_PROJECTION);
  GL.glLoadMatrixd(Projection.Data());
  GL.glMatrixMode(GL_MODELVIEW);
}
