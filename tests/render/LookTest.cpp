// The mirror teapot's surroundings are lit as the world is: the cube face that looks down
// onto the table shows it as dark as a plain view from the same point, lit from the same
// world direction, shows it. (The faces' views mirror the world; lit as back faces, or with
// the light's direction stored for the camera's view, the table came out light orange.)
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/Camera.h"
#include "render/CubeMapPass.h"
#include "render/RenderTargets.h"
#include "render/Scene.h"
#include "render/SceneLight.h"
#include "render/Shaders.h"
#include "tests/render/RenderFixtures.h"
#include "tests/support/ProgramHarness.h"

namespace {

class ReflectedTable : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (!ProgramBuilt()) GTEST_SKIP() << "the assets are not built";
    ResetSceneState();
    ResetToStartupState();
    EnsureShippedShaders();
    TScopedWorkingDir Cwd(BuiltAssetsDir());
    LoadModels();
  }
  void TearDown() override {
    ReleaseModels();
    ResetSceneState();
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
  // The camera's view and light 0 as the bloom pass leaves them; no glow to add.
  GL.glLoadIdentity();
  ApplyCameraView(UpdateEye());
  SetLight0();
  GL.glClearColor(0, 0, 0, 0);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GL.glBindTexture(GL_TEXTURE_2D, BloomTexture);
  GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, BloomTextureSize, BloomTextureSize);

  CubeMapPass(-40, 0, 120);
  // The face that looks down, towards world -z, onto the table top 20 units below.
  std::vector<uint8_t> Face(CubeFaceSize * CubeFaceSize * 3);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, CubeMapTexture);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL.glGetTexImage(CubeFaceTargets[3], 0, GL_RGB, GL_UNSIGNED_BYTE, Face.data());
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

  // The same look down, unmirrored, with light 0 set under this view.
  GL.glUseProgram(0);
  GL.glViewport(0, 0, CubeFaceSize, CubeFaceSize);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GL.glLoadIdentity();
  GL.gluLookAt(120, 0, -40, 120, 0, -41, 0, 1, 0);
  SetLight0();
  GL.glUseProgram(TextureCombProgram);
  DrawTable();
  GL.glUseProgram(0);
  const std::vector<uint8_t> Plain = ReadPixels(CubeFaceSize, CubeFaceSize);

  const double Reflected = MiddleMean(Face, 16), Real = MiddleMean(Plain, 16);
  RecordProperty("ReflectedTable", std::to_string(Reflected));
  RecordProperty("RealTable", std::to_string(Real));
  ASSERT_GT(Real, 5.0) << "the table is not under the capture point";
  EXPECT_NEAR(Reflected, Real, 0.15 * Real);
}

}  // namespace
