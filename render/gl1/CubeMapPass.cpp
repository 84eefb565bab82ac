#include "render/gl1/CubeMapPass.h"

#include "platform/GLEntryPoints.h"
#include "render/gl1/CompositePass.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneStartup.h"
#include "render/gl1/SceneLight.h"

void CubeMapPass(const TFrameView& Frame) {
  // The faces keep the projection they were captured with from the start, whatever the
  // drawing area has become since.
  const bool OwnProjection = Frame.CubeProjection.M != Frame.Projection.M;
  if (OwnProjection) LoadProjection(Frame.CubeProjection);
  GL.glColor3f(1, 1, 1);
  GL.glClearColor(0, 0, 0, 0);
  GL.glViewport(0, 0, CubeFaceSize, CubeFaceSize);
  // The faces' views mirror the world through the capture point (the scene's shaders see the
  // mirroring in the view's handedness and keep front faces front). Each face sets light 0
  // again under its own view, so the faces are lit from the world direction the camera's
  // view is lit from.
  for (int I = 0; I < CubeFaceCount; ++I) {
    const TCompositeDraw& Face = Frame.CubeFaces[I].Composite;
    ClearCorner(CubeFaceSize);
    GL.glLoadMatrixd(Face.View.Data());
    SetLight0Position(Frame.Light);

    CompositePass(Face);

    GL.glEnable(GL_TEXTURE_CUBE_MAP);
    GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
    // Nothing reads the cube map before the last face is in: its mipmaps are built once, after
    // that face, from the same six images.
    if (I == 0) BeginCubeFaceCopies();
    GL.glCopyTexSubImage2D(CubeFaceTargets[I], 0, 0, 0, 0, 0, CubeFaceSize, CubeFaceSize);
    if (I == CubeFaceCount - 1) EndCubeFaceCopies();
    GL.glDisable(GL_TEXTURE_CUBE_MAP);
  }
  // Back to the direction the final view expects: stored under the camera's view, as the
  // bloom pass stored it.
  GL.glPushMatrix();
  GL.glLoadMatrixd(Frame.Bloom.View.Data());
  SetLight0Position(Frame.Light);
  GL.glPopMatrix();
  if (OwnProjection) LoadProjection(Frame.Projection);
}

namespace {

// The first teapot under CubeProgram reading the cube map as it stands, seen from the frame's
// eye.
void DrawTeapotReflecting(const TFrameView& Frame, const TModelDraw& Teapot) {
  // Fixed-function cube mapping and coordinate generation matter only where no program is
  // in effect; with CubeProgram linked the program alone decides the colour.
  GL.glEnable(GL_TEXTURE_CUBE_MAP);
  GL.glEnable(GL_TEXTURE_GEN_S);
  GL.glEnable(GL_TEXTURE_GEN_T);
  GL.glEnable(GL_TEXTURE_GEN_R);
  UseProgram(TProgramId::Cube);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
  GLint& CameraPosLocation = SceneResources.CameraPosLocation;
  CameraPosLocation = GL.glGetUniformLocation(ProgramOf(TProgramId::Cube), "CameraPos");
  GL.glUniform3f(CameraPosLocation, static_cast<float>(Frame.Eye.X), static_cast<float>(Frame.Eye.Y),
                 static_cast<float>(Frame.Eye.Z));
  DrawModelView(Teapot);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  GL.glDisable(GL_TEXTURE_CUBE_MAP);
  GL.glDisable(GL_TEXTURE_GEN_S);
  GL.glDisable(GL_TEXTURE_GEN_T);
  GL.glDisable(GL_TEXTURE_GEN_R);
}

}  // namespace

void DrawReflectiveTeapot(const TFrameView& Frame) { DrawTeapotReflecting(Frame, Frame.Final.MirrorTeapot); }

void DrawMirrorGlow(const TFrameView& Frame) {
  // The environment colour's alpha tells CubeProgram to keep only the light-giving part of
  // the reflection; back to the default (0, 0, 0, 0) afterwards.
  const GLfloat GlowOnly[4] = {0, 0, 0, 1}, Default[4] = {0, 0, 0, 0};
  GL.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, GlowOnly);
  DrawTeapotReflecting(Frame, Frame.Bloom.MirrorGlow);
  GL.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, Default);
  // The caller's next program may be one that did not link, which glUseProgram refuses:
  // the draws after it then take the fixed-function pipeline, never CubeProgram.
  UseProgram(0);
}
