// The real program on a context that lacks what the frame needs: Mesa, told to report
// OpenGL 1.2 without cube maps, gives such a context; the program must end with the context
// error naming what is missing, never go on to draw with functions the context lacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/ProgramHarness.h"

namespace {

constexpr int ExitBoundMs = 60000;  // only keeps a hung program from hanging the suite

TEST(ContextRequirements, AnOldContextEndsWithTheFeaturesItLacks) {
  if (!HaveTools({"Xvfb"})) GTEST_SKIP() << "Xvfb is missing";
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready()) << "the assets folder is not built";
  TXServer Server(false);
  ASSERT_TRUE(Server.Ready()) << Server.Error();
  const TProgramRun Run =
      RunProgram(Server.Display(), Assets.Path(), {"--frames", "2"}, ExitBoundMs,
                 {"MESA_GL_VERSION_OVERRIDE=1.2", "MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_cube_map"});
  ASSERT_NE(Run.Status, -1) << "the program did not end";
  const std::string& Stderr = Run.Stderr;
  EXPECT_EQ(Run.Status, 1) << "not a clean refusal (a signal gives 128 + its number); stderr:\n" << Stderr;
  EXPECT_NE(Stderr.find("orrery: The OpenGL implementation lacks "), std::string::npos) << Stderr;
  EXPECT_NE(Stderr.find("cube maps (OpenGL 1.3 or GL_ARB_texture_cube_map)"), std::string::npos) << Stderr;
  EXPECT_NE(Stderr.find("it reports OpenGL 1.2"), std::string::npos) << Stderr;
}

}  // namespace
