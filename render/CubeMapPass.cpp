#include "render/CubeMapPass.h"

#include "platform/GLEntryPoints.h"
#include "render/Camera.h"
#include "render/CompositePass.h"
#include "render/RenderTargets.h"
#include "render/Scene.h"
#include "render/SceneLight.h"
#include "render/SceneState.h"
#include "render/ViewCulling.h"

namespace {

struct TFaceTurn {
  float Angle, X, Y, Z;
};

// Per face, the turns applied before the common z-up to y-up turn. With them the six images
// form one cube map in which the world direction (wx, wy, wz) from the capture point is
// found at the lookup direction (-wx, wz, -wy); CubeProgram looks up accordingly.
const TFaceTurn FaceTurns[6][2] = {
    {{90, 0, 1, 0}, {180, 1, 0, 0}},   // +X looks toward world -X
    {{-90, 0, 1, 0}, {180, 1, 0, 0}},  // -X looks toward world +X
    {{-90, 1, 0, 0}, {0, 0, 0, 0}},    // +Y looks toward world +Z
    {{90, 1, 0, 0}, {0, 0, 0, 0}},     // -Y looks toward world -Z
    {{180, 1, 0, 0}, {0, 0, 0, 0}},    // +Z looks toward world -Y
    {{180, 0, 0, 1}, {0, 0, 0, 0}},    // -Z looks toward world +Y
};

}  // namespace

void CubeMapPass(float CaptureZ, float CaptureY, float CaptureX) {
  const TViewCullingScope Culling;  // each face sees a slice of the room
  GL.glColor3f(1, 1, 1);
  GL.glClearColor(0, 0, 0, 0);
  GL.glViewport(0, 0, CubeFaceSize, CubeFaceSize);
  // The faces' views mirror the world through the capture point (the scene's shaders see the
  // mirroring in the view's handedness and keep front faces front). Light 0's direction is
  // stored for the camera's view: each face sets it again under its own view, so the faces
  // are lit from the world direction the camera's view is lit from.
  GLfloat CameraLight[4];
  GL.glGetLightfv(GL_LIGHT0, GL_POSITION, CameraLight);
  for (int I = 0; I < 6; ++I) {
    ClearCorner(CubeFaceSize);
    GL.glLoadIdentity();
    for (const TFaceTurn& Turn : FaceTurns[I])
      if (Turn.Angle != 0) GL.glRotatef(Turn.Angle, Turn.X, Turn.Y, Turn.Z);
    // A world point p reaches eye space as R * (capture - p): the eye sits at the capture
    // point and every direction from it is negated before it is turned.
    GL.glRotatef(90, 1, 0, 0);
    GL.glTranslatef(CaptureX, CaptureY, CaptureZ);
    GL.glScalef(-1, -1, -1);
    // Light 0 comes from the same world direction as in the camera's view.
    GL.glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);

    CompositePass();

    GL.glEnable(GL_TEXTURE_CUBE_MAP);
    GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
    // Nothing reads the cube map before the last face is in: its mipmaps are built once, after
    // that face, from the same six images.
    if (I == 0) BeginCubeFaceCopies();
    GL.glCopyTexSubImage2D(CubeFaceTargets[I], 0, 0, 0, 0, 0, CubeFaceSize, CubeFaceSize);
    if (I == 5) EndCubeFaceCopies();
    GL.glDisable(GL_TEXTURE_CUBE_MAP);
  }
  // Back to the direction the final view expects (stored in eye coordinates as they are).
  GL.glPushMatrix();
  GL.glLoadIdentity();
  GL.glLightfv(GL_LIGHT0, GL_POSITION, CameraLight);
  GL.glPopMatrix();
}

namespace {

// The first teapot under CubeProgram reading the cube map as it stands, seen from Eye.
void DrawTeapotReflecting(const TEyePos& Eye) {
  // Fixed-function cube mapping and coordinate generation matter only where no program is
  // in effect; with CubeProgram linked the program alone decides the colour.
  GL.glEnable(GL_TEXTURE_CUBE_MAP);
  GL.glEnable(GL_TEXTURE_GEN_S);
  GL.glEnable(GL_TEXTURE_GEN_T);
  GL.glEnable(GL_TEXTURE_GEN_R);
  GL.glUseProgram(SceneResources.CubeProgram);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
  GLint& CameraPosLocation = SceneResources.CameraPosLocation;
  CameraPosLocation = GL.glGetUniformLocation(SceneResources.CubeProgram, "CameraPos");
  GL.glUniform3f(CameraPosLocation, static_cast<float>(Eye.X), static_cast<float>(Eye.Y),
                 static_cast<float>(Eye.Z));
  DrawTeapot1();
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  GL.glDisable(GL_TEXTURE_CUBE_MAP);
  GL.glDisable(GL_TEXTURE_GEN_S);
  GL.glDisable(GL_TEXTURE_GEN_T);
  GL.glDisable(GL_TEXTURE_GEN_R);
}

}  // namespace

void DrawReflectiveTeapot() { DrawTeapotReflecting(SceneMotion.EyePos); }

void DrawMirrorGlow(const TEyePos& Eye) {
  // The environment colour's alpha tells CubeProgram to keep only the light-giving part of
  // the reflection; back to the default (0, 0, 0, 0) afterwards.
  const GLfloat GlowOnly[4] = {0, 0, 0, 1}, Default[4] = {0, 0, 0, 0};
  GL.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, GlowOnly);
  DrawTeapotReflecting(Eye);
  GL.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, Default);
  // The caller's next program may be one that did not link, which glUseProgram refuses:
  // the draws after it then take the fixed-function pipeline, never CubeProgram.
  GL.glUseProgram(0);
}
