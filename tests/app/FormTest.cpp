// Form1 on a real window and a real GL context: start-up in order, the frame loop, failure
// handling and shutdown. Runs in a temporary copy of the program's assets folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "platform/LoadFailures.h"
#include "platform/Screenshot.h"
#include "platform/Video.h"
#include "render/gl1/SceneState.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    if (!StartVideo(Error)) GTEST_SKIP() << "no screen: " << Error;
    const fs::path Assets = fs::path(ORRERY_BINARY_DIR) / "assets";
    if (!fs::exists(Assets / "orvel.mp3")) GTEST_SKIP() << "build the assets first";
    fs::copy(Assets, Dir.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Every case starts from the process's start values, whatever ran before it.
    ResetScene();
    Box = std::make_unique<TRecordingMessageBox>();
    WorkingDir = std::make_unique<TScopedWorkingDir>(Dir.Path());
  }
  void TearDown() override {
    WorkingDir.reset();
    Box.reset();
  }

  TTempDir Dir;
  std::unique_ptr<TRecordingMessageBox> Box;
  std::unique_ptr<TScopedWorkingDir> WorkingDir;
};

TEST_F(FormTest, MissingMusicStopsStartUpBeforeAnyGLState) {
  fs::remove(Dir.File("orvel.mp3"));
  TForm1 Form;
  try {
    Form.FormCreate();
    FAIL() << "start-up went on without its music";
  } catch (const EOrreryError& Error) {
    EXPECT_NE(std::string(Error.what()).find("orvel.mp3"), std::string::npos) << Error.what();
  }
  EXPECT_FALSE(Form.HasRenderingContext());
  EXPECT_EQ(Form.RenderingContext(), nullptr);
  EXPECT_FALSE(Form.Window.HasNativeWindow()) << "Init ran";
  // A tick after such a start-up draws nothing and counts nothing.
  Form.Timer1Timer();
  EXPECT_EQ(SceneMotion.FrameCount, 0);
  Form.Close();
  EXPECT_EQ(Form.CloseCount(), 1);
}

TEST_F(FormTest, StartUpSetsWindowStateAndGL) {
  // Values a previous run could have left; start-up sets them all back.
  TSceneMotion& Motion = SceneMotion;
  Motion.CameraDistance = 1;
  Motion.TooFar = Motion.TooClose = true;
  Motion.Planets.PlanetsRunning = false;
  Motion.FrameCount = 77;
  Motion.Planets.Angles[EarthBody] = 5;

  TForm1 Form;
  Form.FormCreate();
  ASSERT_TRUE(Form.HasRenderingContext());
  EXPECT_TRUE(Box->Messages.empty()) << Box->Messages.front().first;
  EXPECT_TRUE(Form.MediaPlayer1.IsOpen());
  EXPECT_FALSE(Form.MediaPlayer1.Visible());

  EXPECT_EQ(Form.Window.Caption(), "Opengl");
  const TScreenSize Screen = ScreenSize();
  const TRect Bounds = Form.Window.Bounds();
  EXPECT_EQ(Bounds.Left, 0);
  EXPECT_EQ(Bounds.Top, 0);
  EXPECT_EQ(Bounds.Width, Screen.Width);
  EXPECT_EQ(Bounds.Height, Screen.Height);

  EXPECT_EQ(Motion.CameraDistance, 200.0);
  EXPECT_EQ(Motion.CameraAzimuth, 0.7);
  EXPECT_EQ(Motion.CameraElevation, 1.9);
  EXPECT_FALSE(Motion.TooFar);
  EXPECT_FALSE(Motion.TooClose);
  EXPECT_TRUE(Motion.Planets.PlanetsRunning);
  EXPECT_EQ(Motion.FrameCount, 0);
  EXPECT_EQ(Motion.Planets.Angles[EarthBody], 0);

  EXPECT_TRUE(GL.glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(GL.glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(GL.glIsEnabled(GL_COLOR_MATERIAL));
  GLint Value = 0;
  GL.glGetIntegerv(GL_MATRIX_MODE, &Value);
  EXPECT_EQ(Value, GL_MODELVIEW);
  GL.glGetIntegerv(GL_ACTIVE_TEXTURE, &Value);
  EXPECT_EQ(Value, GL_TEXTURE0);
  // The drawing area's size, read once the context exists, is the window's.
  const TRect Client = Form.Window.ClientRect();
  EXPECT_EQ(Form.ClientWidth(), Client.Width);
  EXPECT_EQ(Form.ClientHeight(), Client.Height);
  GLint Viewport[4];
  GL.glGetIntegerv(GL_VIEWPORT, Viewport);
  EXPECT_EQ(Viewport[2], Client.Width);
  EXPECT_EQ(Viewport[3], Client.Height);
  // gluPerspective(60, W / H, 0.05, 2000).
  GLdouble P[16];
  GL.glGetDoublev(GL_PROJECTION_MATRIX, P);
  const double F = 1.0 / std::tan(30.0 * std::acos(-1.0) / 180.0);
  EXPECT_NEAR(P[5], F, 1e-6);
  EXPECT_NEAR(P[0], F / (double(Client.Width) / Client.Height), 1e-6);
  EXPECT_NEAR(P[10], (2000.0 + 0.05) / (0.05 - 2000.0), 1e-6);
  // Texture-coordinate generation is set up but off.
  EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_CUBE_MAP));

  Form.Close();
  EXPECT_EQ(Form.RenderingContext(), nullptr);
  EXPECT_EQ(Form.DeviceContext(), nullptr);
  EXPECT_FALSE(Form.HasRenderingContext());
}

TEST_F(FormTest, FramesCountAndLeaveTheStateAsFound) {
  TForm1 Form;
  Form.FormCreate();
  ASSERT_TRUE(Form.HasRenderingContext());
  for (int I = 1; I <= 23; ++I) {
    Form.Timer1Timer();
    ASSERT_EQ(SceneMotion.FrameCount, I);
    GLint Program = -1;
    GL.glGetIntegerv(GL_CURRENT_PROGRAM, &Program);
    EXPECT_EQ(Program, 0);
    EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_2D));
    GLint Mode = 0;
    GL.glGetIntegerv(GL_MATRIX_MODE, &Mode);
    EXPECT_EQ(Mode, GL_MODELVIEW);
  }
  // The tour moves from n = 21 on, the 22nd frame: two elevation steps so far.
  EXPECT_NEAR(SceneMotion.CameraElevation, 1.9 + 2 * 0.005, 1e-12);
  // The frame's eye came from the camera state.
  EXPECT_DOUBLE_EQ(SceneMotion.EyePos.Z, SceneMotion.CameraDistance * std::sin(SceneMotion.CameraElevation));
  Form.Close();
}

TEST_F(FormTest, CloseRunsFormCloseOnce) {
  TForm1 Form;
  Form.FormCreate();
  Form.Close();
  Form.Close();
  Form.OnCloseRequest();
  EXPECT_EQ(Form.CloseCount(), 1);
  // No frame after the close.
  const int Frames = SceneMotion.FrameCount;
  Form.OnTimer();
  EXPECT_EQ(SceneMotion.FrameCount, Frames);
}

TEST_F(FormTest, FramesLimitEndsTheLoopWithOneCloseAndTheScreenshotsAsked) {
  TFormOptions Options;
  Options.FramesLimit = 3;
  Options.Screenshots = {{1, Dir.File("shot-1.png")}, {3, Dir.File("shot.png")}};
  TForm1 Form(Options);
  Form.FormCreate();
  ASSERT_TRUE(Form.HasRenderingContext());
  const TRect Client = Form.Window.ClientRect();
  Form.ShowAndRun();
  EXPECT_EQ(SceneMotion.FrameCount, 3);
  EXPECT_EQ(Form.CloseCount(), 1);
  ASSERT_TRUE(Form.ScreenshotWritten());
  const TRgbImage Shot = ReadPng(Dir.File("shot.png"));
  EXPECT_EQ(Shot.Width, Client.Width);
  EXPECT_EQ(Shot.Height, Client.Height);
  // The first frame's picture is its own: the camera tour has moved on by frame 3.
  const TRgbImage First = ReadPng(Dir.File("shot-1.png"));
  ASSERT_EQ(First.Pixels.size(), Shot.Pixels.size());
  EXPECT_NE(First.Pixels, Shot.Pixels);
  EXPECT_FALSE(std::filesystem::exists(Dir.File("shot-2.png")));
}

// Every file that fails to load is named once, as the loaders' own reports show it: the
// picture a model names (not the model), a model cut short before its first object (which
// the loader keeps quietly as empty, so start-up says so), a shader that does not compile.
TEST_F(FormTest, FilesThatFailToLoadAreNamedEachOnce) {
  fs::remove(Dir.File("mercury.bmp"));
  fs::resize_file(Dir.File("earth.3ds"), 100);
  Dir.Write("bloom.frag", std::string("this is no GLSL\n"));
  ClearLoadFailures();
  TForm1 Form;
  ::testing::internal::CaptureStderr();
  Form.FormCreate();
  const std::string Said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(Form.HasRenderingContext());
  EXPECT_EQ(LoadFailures(), (std::vector<std::string>{"mercury.bmp", "earth.3ds", "bloom.frag"})) << Said;
  EXPECT_NE(Said.find("orrery: \"earth.3ds\" breaks off before its first object; its model stays empty"),
            std::string::npos)
      << Said;
  ASSERT_FALSE(Box->Messages.empty());
  EXPECT_EQ(Box->Messages.front().first, "Error opening mercury.bmp");
  Form.Close();
  ClearLoadFailures();
}

// --size is the drawing area of an interactive window; larger than the screen, it is still
// asked for, and the program says so.
TEST_F(FormTest, SizeLargerThanTheScreenIsSaid) {
  const TScreenSize Screen = ScreenSize();
  TFormOptions Options;
  Options.Width = Screen.Width + 64;
  Options.Height = Screen.Height / 2;
  TForm1 Form(Options);
  ::testing::internal::CaptureStderr();
  Form.Init();
  const std::string Said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(Said.find("orrery: --size " + std::to_string(Options.Width) + "x" + std::to_string(Options.Height) +
                      " is larger than the screen (" + std::to_string(Screen.Width) + " x " +
                      std::to_string(Screen.Height) + ")"),
            std::string::npos)
      << Said;
  const TRect Bounds = Form.Window.Bounds();
  EXPECT_EQ(Bounds.Width, Options.Width);
  EXPECT_EQ(Bounds.Height, Options.Height);
  Form.Close();
}

TEST_F(FormTest, UnwritableScreenshotIsReported) {
  TFormOptions Options;
  Options.FramesLimit = 1;
  Options.Screenshots = {{1, Dir.File("no-such-folder/shot.png")}};
  TForm1 Form(Options);
  Form.FormCreate();
  Form.ShowAndRun();
  EXPECT_EQ(Form.CloseCount(), 1);
  EXPECT_FALSE(Form.ScreenshotWritten());
}

}  // namespace
