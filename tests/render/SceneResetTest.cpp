// ResetScene puts the whole scene back to how the process starts: after a run that moved the
// camera, paused the planets, raced through the fast window and pressed keys, a reset and a
// start draw the very frames that a process which has done nothing else draws. The fresh
// process is this test program, run again for one case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scene/CameraInput.h"
#include "assets/writers/BmpWriter.h"
#include "render/gl1/Frame.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneStartup.h"
#include "render/gl1/SceneState.h"
#include "scene/Bodies.h"
#include "scene/Placements.h"
#include "tests/render/RenderFixtures.h"

namespace {

// Where the fresh process finds the scene's files and writes its picture.
constexpr const char* FreshSceneVariable = "ORRERY_FRESH_SCENE_DIR";
constexpr const char* FreshPictureVariable = "ORRERY_FRESH_PICTURE";

// A scene of its own, big enough to see every body move: a sphere for every slot, a few world
// units across wherever its slot places it, two small room images and the shipped shaders.
void WriteSmallScene(const TTempDir& Dir) {
  std::array<float, ModelCount> Scale;
  Scale.fill(1);
  Scale[TableSlot] = TablePlacement.Scale;
  Scale[TeapotSlot] = Teapot1Placement.Scale;
  for (int Body = 0; Body < BodyCount; ++Body) {
    // A body's scale applies after its parent's.
    Scale[BodySlot(Body)] = Bodies[Body].Scale;
    if (Bodies[Body].Parent != NoParent && Bodies[Body].Parent != SunBody)
      Scale[BodySlot(Body)] *= Bodies[Bodies[Body].Parent].Scale;
  }
  for (int Slot = 0; Slot < ModelCount; ++Slot) {
    const std::array<uint8_t, 3> Colour = {static_cast<uint8_t>(60 + 15 * Slot), 200,
                                           static_cast<uint8_t>(240 - 15 * Slot)};
    WriteSphereModel(Dir.File(ModelFile(Slot)),
                     SphereMesh("Body", {0, 0, 0}, 3 / Scale[Slot], 16, 8, false), Colour);
  }
  const TTestImage Wallpaper = MakeQuadrantImage(8, 8), Parquet = MakeQuadrantImage(4, 4);
  WriteBmp24File(Dir.File("wallpaper.bmp"), Wallpaper.Width, Wallpaper.Height, Wallpaper.Rgb.data());
  WriteBmp24File(Dir.File("parkety.bmp"), Parquet.Width, Parquet.Height, Parquet.Rgb.data());
  CopyShippedShaderSources(Dir);
}

// The scene started in Dir and three frames, with a right-button move (it starts from
// SavedDistance) and an arrow key between the first two; the last picture.
std::vector<uint8_t> DrawFromTheStart(const std::string& Dir) {
  TScopedWorkingDir Cwd(Dir);
  StartScene(ContextSize, ContextSize);
  RenderNextFrame(ContextSize, ContextSize);
  FormMouseMove(ssRight, 0, -2300);
  FormKeyDown(nullptr, 38, 0);
  RenderNextFrame(ContextSize, ContextSize);
  RenderNextFrame(ContextSize, ContextSize);
  return ReadPixels(ContextSize, ContextSize);
}

class SceneReset : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ResetToStartupState();
  }
  void TearDown() override {
    ResetScene();
    ResetToStartupState();
  }
};

// Only as the fresh process that SceneReset runs: draws the scene it is given from the start.
TEST_F(SceneReset, FreshProcessDrawsFromTheStart) {
  const char* SceneDir = std::getenv(FreshSceneVariable);
  const char* Picture = std::getenv(FreshPictureVariable);
  if (!SceneDir || !Picture) GTEST_SKIP() << "run by DrawsAfterAResetAsAFreshProcessDraws";
  const std::vector<uint8_t> Pixels = DrawFromTheStart(SceneDir);
  std::ofstream(Picture, std::ios::binary).write(reinterpret_cast<const char*>(Pixels.data()),
                                                 static_cast<std::streamsize>(Pixels.size()));
}

TEST_F(SceneReset, DrawsAfterAResetAsAFreshProcessDraws) {
  TTempDir Dir;
  WriteSmallScene(Dir);

  // A run that leaves every part of the motion changed: the camera steered and flagged, the
  // distance saved, the planets raced and paused, frames counted past the fast window.
  {
    TScopedWorkingDir Cwd(Dir.Path());
    StartScene(ContextSize, ContextSize);
  }
  RenderNextFrame(ContextSize, ContextSize);
  FormMouseMove(ssLeft, 300, 500);
  FormKeyDown(nullptr, 40, 0);
  SceneMotion.FrameCount = 2438;
  for (int Frame = 0; Frame < 2; ++Frame) RenderNextFrame(ContextSize, ContextSize);
  FormKeyDown(nullptr, 80, 0);  // P: paused from here on
  ASSERT_FALSE(SceneMotion.Planets.PlanetsRunning);
  ASSERT_NE(SceneMotion.SavedDistance, 0);

  ResetScene();
  ResetToStartupState();
  const std::vector<uint8_t> AfterReset = DrawFromTheStart(Dir.Path());

  char Self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", Self, sizeof Self - 1), 0);
  const std::string Picture = Dir.File("fresh.rgb");
  setenv(FreshSceneVariable, Dir.Path().c_str(), 1);
  setenv(FreshPictureVariable, Picture.c_str(), 1);
  const int Status = std::system(("'" + std::string(Self) +
                                  "' --gtest_filter=SceneReset.FreshProcessDrawsFromTheStart"
                                  " >/dev/null 2>&1")
                                     .c_str());
  unsetenv(FreshSceneVariable);
  unsetenv(FreshPictureVariable);
  ASSERT_EQ(Status, 0);
  std::ifstream In(Picture, std::ios::binary);
  const std::vector<uint8_t> Fresh((std::istreambuf_iterator<char>(In)), {});

  ASSERT_EQ(Fresh.size(), AfterReset.size());
  size_t Differing = 0;
  for (size_t I = 0; I < Fresh.size(); ++I) Differing += Fresh[I] != AfterReset[I];
  EXPECT_EQ(Differing, 0u) << "of " << Fresh.size() << " bytes";
  // The frames show something: the bodies and the room, not a cleared window.
  size_t Lit = 0;
  for (uint8_t Byte : Fresh) Lit += Byte > 16;
  EXPECT_GT(Lit, Fresh.size() / 4);
}

}  // namespace
