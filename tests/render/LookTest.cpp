// The mirror teapot's surroundings are lit as the world is: in the program's first frame the
// cube face that looks down onto the table shows it as dark as a plain view from the same
// point, lit from the same world direction, shows it. (The faces' views mirror the world; lit
// as back faces, or with the light's direction stored for the camera's view, the table came
// out light orange.)
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/Frame.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneLight.h"
#include "render/gl1/SceneStartup.h"
#include "render/gl1/SceneState.h"
#include "tests/render/RenderFixtures.h"
#include "tests/support/ProgramHarness.h"

namespace {

// The program's scene, started as the program starts it, on the test's drawable.
class ReflectedTable : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (!ProgramBuilt()) GTEST_SKIP() << "the assets are not built";
    ResetToStartupState();
    TScopedWorkingDir Cwd(BuiltAssetsDir());
    StartScene(ContextSize, ContextSize);
  }
  void TearDown() override {
    ResetScene();
    ResetToStartupState();
  }
};

// Mean brightness of the middle Side x Side of a 64 x 64 RGB image (symmetric, so a face's
// mirroring or quarter turn does not matter).
double MiddleMean(const std::vector<uint8_t>& Rgb, int Side) {
  double Sum = 0;
  const int From = (CubeFaceSize - Side) / 2;
  for (int Y = From; Y < From + Side; ++Y)
    for (int X = From; X < From + Side; ++X)
      for (int C = 0; C < 3; ++C) Sum += Rgb[static_cast<size_t>((Y * CubeFaceSize + X) * 3 + C)];
  return Sum / (3.0 * Side * Side);
}

TEST_F(ReflectedTable, IsAsDarkAsTheRealOne) {
  // No glow to add: a glow that comes out of its last blur black.
  LoadShippedShadersWith({{"vertical_bloom.frag", "void main() { gl_FragColor = vec4(0.0); }\n"}});
  RenderNextFrame(ContextSize, ContextSize);
  // The face that looks down, towards world -z, onto the table top 20 units below.
  std::vector<uint8_t> Face(CubeFaceSize * CubeFaceSize * 3);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL.glGetTexImage(CubeFaceTargets[3], 0, GL_RGB, GL_UNSIGNED_BYTE, Face.data());
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

  // The same look down, unmirrored, with light 0 set under this view.
  UseProgram(0);
  GL.glViewport(0, 0, CubeFaceSize, CubeFaceSize);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GL.glLoadIdentity();
  GL.gluLookAt(120, 0, -40, 120, 0, -41, 0, 1, 0);
  SetLight0(TSceneLight());
  UseProgram(ProgramOf(TProgramId::TextureComb));
  DrawTableHere();
  UseProgram(0);
  const std::vector<uint8_t> Plain = ReadPixels(CubeFaceSize, CubeFaceSize);

  const double Reflected = MiddleMean(Face, 16), Real = MiddleMean(Plain, 16);
  RecordProperty("ReflectedTable", std::to_string(Reflected));
  RecordProperty("RealTable", std::to_string(Real));
  ASSERT_GT(Real, 5.0) << "the table is not under the capture point";
  EXPECT_NEAR(Reflected, Real, 0.15 * Real);
}

}  // namespace
