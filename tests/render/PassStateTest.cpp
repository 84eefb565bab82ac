// The GL state each pass leaves, and the state a whole frame leaves, as the next stage
// relies on it.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/BloomPass.h"
#include "scene/Camera.h"
#include "render/gl1/CompositePass.h"
#include "render/gl1/CubeMapPass.h"
#include "render/gl1/Frame.h"
#include "render/gl1/FullScreenQuad.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/SceneLight.h"
#include "render/gl1/SceneState.h"
#include "tests/render/RenderFixtures.h"

namespace {

// Fits only names with a single value: GL_VIEWPORT writes four integers and would run past Value,
// so the tests read it into an array. A name GL rejects leaves the 0.
GLint Integer(GLenum What) {
  GLint Value = 0;
  GL.glGetIntegerv(What, &Value);
  return Value;
}

// What a draw with matrices of its own could disturb. The depths are kept as well, because a push
// without its pop can leave the top matrix looking right.
struct TMatrices {
  float Modelview[16], Projection[16];
  GLint ModelviewDepth, ProjectionDepth, Mode;
};

// Each matrix is read by its own name, whatever the current matrix mode, so taking the snapshot
// changes nothing.
TMatrices Matrices() {
  TMatrices M;
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, M.Modelview);
  GL.glGetFloatv(GL_PROJECTION_MATRIX, M.Projection);
  M.ModelviewDepth = Integer(GL_MODELVIEW_STACK_DEPTH);
  M.ProjectionDepth = Integer(GL_PROJECTION_STACK_DEPTH);
  M.Mode = Integer(GL_MATRIX_MODE);
  return M;
}

// Compares exactly: a push and pop bring back the same bits, while undoing a transform with its
// inverse could leave rounding errors.
void ExpectSameMatrices(const TMatrices& A, const TMatrices& B) {
  for (int I = 0; I < 16; ++I) {
    EXPECT_EQ(A.Modelview[I], B.Modelview[I]) << I;
    EXPECT_EQ(A.Projection[I], B.Projection[I]) << I;
  }
  EXPECT_EQ(A.ModelviewDepth, B.ModelviewDepth);
  EXPECT_EQ(A.ProjectionDepth, B.ProjectionDepth);
  EXPECT_EQ(A.Mode, B.Mode);
}

// The frame's view matrix, as gluLookAt makes it for Eye.
void ViewMatrix(const TEyePos& Eye, float M[16]) {
  // The push, load and pop act on the current stack but the read is always of the modelview, so
  // the mode must be GL_MODELVIEW on entry.
  GL.glPushMatrix();
  GL.glLoadIdentity();
  // gluLookAt multiplies onto the current matrix, hence the identity first. It normalises the up
  // vector, so a length of 2 acts like 1.
  GL.gluLookAt(Eye.X, Eye.Y, Eye.Z, 0, 0, 0, 0, 0, 2);
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, M);
  GL.glPopMatrix();
}

class PassState : public SceneGLTest {};

TEST_F(PassState, FullScreenQuadLeavesBothMatricesAndTheModeAsFound) {
  // Both matrices get something other than the identity, so a quad that ended by loading the
  // identity would be caught.
  GL.glTranslatef(1, 2, 3);
  GL.glMatrixMode(GL_PROJECTION);
  GL.glRotatef(10, 0, 0, 1);
  GL.glMatrixMode(GL_MODELVIEW);
  const TMatrices Before = Matrices();
  DrawFullScreenQuad();
  ExpectSameMatrices(Before, Matrices());
}

TEST_F(PassState, BloomPassLeavesTheSecondBlurTheBloomTextureAndTheFramesView) {
  // Distance 150, a quarter turn round z and 30 degrees up: the eye stands over the y axis,
  // at 150 cos 30 = 129.904 out and 150 sin 30 = 75 up.
  TSceneMotion& Motion = SceneMotion;
  // Set before NextTestFrame, since the eye checked below is the one in the frame it returns.
  Motion.CameraDistance = 150, Motion.CameraAzimuth = M_PI / 2, Motion.CameraElevation = M_PI / 6;
  const TFrameView Frame = NextTestFrame();
  BloomPass(Frame);
  const TEyePos Eye = Frame.Eye;
  // cos(M_PI / 2) is about 6e-17 in double rather than 0, hence a tolerance instead of equality.
  EXPECT_NEAR(Eye.X, 0, 1e-9);
  EXPECT_NEAR(Eye.Y, 129.9038, 1e-4);
  EXPECT_NEAR(Eye.Z, 75, 1e-9);
  EXPECT_EQ(Motion.EyePos.X, Eye.X);
  EXPECT_EQ(Motion.EyePos.Y, Eye.Y);
  EXPECT_EQ(Motion.EyePos.Z, Eye.Z);
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM)), ProgramOf(TProgramId::VerticalBloom));
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), SceneResources.BloomTexture);
  GLint Viewport[4];
  GL.glGetIntegerv(GL_VIEWPORT, Viewport);
  // Elements 2 and 3 are the width and height; the origin in 0 and 1 is not checked.
  EXPECT_EQ(Viewport[2], 256);
  EXPECT_EQ(Viewport[3], 256);
  float Clear[4];
  GL.glGetFloatv(GL_COLOR_CLEAR_VALUE, Clear);
  EXPECT_EQ(Clear[3], 0.5f);
  float View[16], Modelview[16];
  // ViewMatrix pops what it pushed, so the modelview read on the next line is still the one the
  // pass left.
  ViewMatrix(Eye, View);
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, Modelview);
  for (int I = 0; I < 16; ++I) EXPECT_FLOAT_EQ(Modelview[I], View[I]) << I;
  // Depth 1 is the bottom of the stack: no push is left open.
  EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), 1);
  // Light 0: the direction is kept in the eye space of the camera's view.
  float Position[4], Ambient[4], Specular[4];
  GL.glGetLightfv(GL_LIGHT0, GL_POSITION, Position);
  GL.glGetLightfv(GL_LIGHT0, GL_AMBIENT, Ambient);
  GL.glGetLightfv(GL_LIGHT0, GL_SPECULAR, Specular);
  for (int R = 0; R < 3; ++R) {
    // GL matrices are stored by column, so View[R], View[4 + R] and View[8 + R] form row R. The
    // direction (-8, 8, -16) has w 0, which drops the translation. Here row 2 is (0, 0.866, 0.5),
    // giving 6.928 - 8 = -1.072 for Position[2].
    const float Want = View[R] * -8 + View[4 + R] * 8 + View[8 + R] * -16;
    EXPECT_NEAR(Position[R], Want, 1e-3) << R;
  }
  EXPECT_EQ(Position[3], 0);
  for (int I = 0; I < 4; ++I) {
    // Colours are not transformed by the modelview as the position is, so they must equal the
    // defaults exactly.
    EXPECT_EQ(Ambient[I], TSceneLight().Ambient[I]);
    EXPECT_EQ(Specular[I], TSceneLight().Specular[I]);
  }
}

TEST_F(PassState, CompositePassLeavesBlendingOffDepthOnAndTheSphereProgram) {
  // Both switches start opposite to what is expected, so a pass that merely left them alone would
  // fail.
  GL.glEnable(GL_BLEND);
  GL.glDisable(GL_DEPTH_TEST);
  // Taken before NextTestFrame, so neither that call nor the pass may change a matrix.
  const TMatrices Before = Matrices();
  CompositePass(NextTestFrame().Final.Composite);
  EXPECT_FALSE(GL.glIsEnabled(GL_BLEND));
  EXPECT_TRUE(GL.glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM)), ProgramOf(TProgramId::TextureCombSphere));
  ExpectSameMatrices(Before, Matrices());
}

TEST_F(PassState, CubeMapPassLeavesItsViewportAndTheCubeMapBoundButOff) {
  CubeMapPass(NextTestFrame());
  GLint Viewport[4];
  GL.glGetIntegerv(GL_VIEWPORT, Viewport);
  EXPECT_EQ(Viewport[2], 64);
  EXPECT_EQ(Viewport[3], 64);
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM)), ProgramOf(TProgramId::TextureCombSphere));
  // Enabling and binding are separate state: the texture can stay bound while cube mapping is off.
  EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_CUBE_MAP));
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_CUBE_MAP)), SceneResources.CubeMapTexture);
  // Every face has been copied: six 64 x 64 RGB faces.
  for (GLenum Face : CubeFaceTargets) {
    // Starting from 0 makes a failed query show up as a mismatch. Width alone is enough, as GL
    // accepts only square cube map faces.
    GLint Format = 0, Width = 0;
    GL.glGetTexLevelParameteriv(Face, 0, GL_TEXTURE_INTERNAL_FORMAT, &Format);
    GL.glGetTexLevelParameteriv(Face, 0, GL_TEXTURE_WIDTH, &Width);
    EXPECT_EQ(Format, GL_RGB);
    EXPECT_EQ(Width, 64);
  }
}

TEST_F(PassState, ReflectiveTeapotLeavesTheCubeProgramAndNoCubeMapBound) {
  DrawReflectiveTeapot(NextTestFrame());
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM)), ProgramOf(TProgramId::Cube));
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_CUBE_MAP), 0);
  for (GLenum Switch : {GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
    EXPECT_FALSE(GL.glIsEnabled(Switch)) << Switch;
  // The uniform was looked up and set from this frame's eye.
  EXPECT_GE(SceneResources.CameraPosLocation, 0);
  float CameraPos[3] = {};
  GL.glGetUniformfv(ProgramOf(TProgramId::Cube), SceneResources.CameraPosLocation, CameraPos);
  // The uniform holds floats, so the eye is narrowed the same way and can be compared exactly.
  EXPECT_EQ(CameraPos[0], static_cast<float>(SceneMotion.EyePos.X));
  EXPECT_EQ(CameraPos[1], static_cast<float>(SceneMotion.EyePos.Y));
  EXPECT_EQ(CameraPos[2], static_cast<float>(SceneMotion.EyePos.Z));
}

TEST_F(PassState, AFrameLeavesProgramZeroTexturingOffBlendingOffDepthOnAndTheStackAsFound) {
  const GLint DepthBefore = Integer(GL_MODELVIEW_STACK_DEPTH);
  float Projection[16];
  GL.glGetFloatv(GL_PROJECTION_MATRIX, Projection);
  // The second frame starts from the state the first one left, so a frame that works only from the
  // fixture's fresh state fails here.
  for (int Frame = 0; Frame < 2; ++Frame) {
    RenderNextFrame(ContextSize, ContextSize);
    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(GL.glIsEnabled(GL_BLEND));
    EXPECT_TRUE(GL.glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), DepthBefore);
    EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), 1);
    float After[16];
    GL.glGetFloatv(GL_PROJECTION_MATRIX, After);
    for (int I = 0; I < 16; ++I) EXPECT_EQ(After[I], Projection[I]) << I;
    // The final view's camera is still loaded.
    float View[16], Modelview[16];
    // Relies on the mode checked above being GL_MODELVIEW.
    ViewMatrix(SceneMotion.EyePos, View);
    GL.glGetFloatv(GL_MODELVIEW_MATRIX, Modelview);
    for (int I = 0; I < 16; ++I) EXPECT_NEAR(Modelview[I], View[I], 1e-4) << I;
    for (GLenum Generation : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
      EXPECT_FALSE(GL.glIsEnabled(Generation));
  }
  // Each RenderNextFrame steps the count once, so two calls from 0 give 2.
  EXPECT_EQ(SceneMotion.FrameCount, 2);
  // GL keeps an error flag until it is read, so this one check covers both frames.
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The hooks of one frame: the three stages in order, then the present with the finished
// picture and the reflective teapot's program still current; program 0 only after it. The
// front end has stepped the motion before the frame is drawn, so every hook sees the frame's
// own number.
TEST_F(PassState, AFrameTellsItsStagesInOrderAndPresentsBeforeProgramZero) {
  // A hook called before the step would record 5 instead of 6.
  SceneMotion.FrameCount = 5;
  std::vector<std::pair<int, int>> Seen;  // stage (3: present), FrameCount then
  // No program has the name -1, so a Present that is never called fails the check below.
  GLint ProgramAtPresent = -1;
  TFrameHooks Hooks;
  Hooks.StageEnded = [&Seen](TFrameStage Stage) {
    Seen.emplace_back(static_cast<int>(Stage), SceneMotion.FrameCount);
  };
  Hooks.Present = [&] {
    Seen.emplace_back(3, SceneMotion.FrameCount);
    // Has to be read inside the hook: by the time RenderNextFrame returns, the program is 0.
    ProgramAtPresent = Integer(GL_CURRENT_PROGRAM);
  };
  RenderNextFrame(ContextSize, ContextSize, Hooks);
  const std::vector<std::pair<int, int>> Want = {
      {static_cast<int>(TFrameStage::BloomPass), 6},
      {static_cast<int>(TFrameStage::CubeMapPass), 6},
      {static_cast<int>(TFrameStage::FinalView), 6},
      {3, 6}};
  // Comparing whole vectors also catches a stage that is missing, repeated or extra.
  EXPECT_EQ(Seen, Want);
  EXPECT_EQ(ProgramAtPresent, static_cast<GLint>(ProgramOf(TProgramId::Cube)));
  EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
}

}  // namespace
