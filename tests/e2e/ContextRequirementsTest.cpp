// The real program on a context that lacks what the frame needs: Mesa, told to report
// OpenGL 1.2 without cube maps, gives such a context; the program must end with the context
// error naming what is missing, never go on to draw with functions the context lacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/E2eSupport.h"

namespace {

constexpr int ExitBoundMs = 60000;  // only keeps a hung program from hanging the suite

TEST(ContextRequirements, AnOldContextEndsWithTheFeaturesItLacks) {
  if (!HaveTools({"Xvfb"})) GTEST_SKIP() << "Xvfb is missing";
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  TXServer Server(false);
  ASSERT_TRUE(Server.Ready()) << Server.Error();
  TChild::TOptions Options;
  Options.WorkingDir = Assets.Path();
  Options.SetEnv = {"DISPLAY=" + Server.Display(), "SDL_AUDIODRIVER=dummy", "MESA_GL_VERSION_OVERRIDE=1.2",
                    "MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_cube_map"};
  Options.UnsetEnv = {"WAYLAND_DISPLAY"};
  Options.StderrFile = Assets.File("stderr.txt");
  TChild Program({OrreryBinary(), "--frames", "2"}, Options);
  int Status = -1;
  ASSERT_TRUE(Program.WaitExit(ExitBoundMs, Status)) << "the program did not end";
  const std::string Stderr = ReadTextFile(Assets.File("stderr.txt"));
  EXPECT_EQ(Status, 1) << "not a clean refusal (a signal gives 128 + its number); stderr:\n" << Stderr;
  EXPECT_NE(Stderr.find("orrery: The OpenGL implementation lacks "), std::string::npos) << Stderr;
  EXPECT_NE(Stderr.find("cube maps (OpenGL 1.3 or GL_ARB_texture_cube_map)"), std::string::npos) << Stderr;
  EXPECT_NE(Stderr.find("it reports OpenGL 1.2"), std::string::npos) << Stderr;
}

}  // namespace
