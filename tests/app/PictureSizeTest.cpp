// The --size check against the GL implementation's limits and the window that was made,
// on a real context.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Recorder.h"
#include "platform/GLEntryPoints.h"
#include "tests/support/TestSupport.h"

namespace {

// Asks PictureSizeProblem about sizes worked out from the limits of a live GL context. An empty
// string means the size is accepted; a refusal is recognised by a fragment of its message.
class PictureSizeTest : public GLTest {};

TEST_F(PictureSizeTest, RefusesWhatTheGLCannotDrawOrTheWindowDidNotGet) {
  GLint Viewport[2] = {0, 0};
  GLint Texture = 0;
  GL.glGetIntegerv(GL_MAX_VIEWPORT_DIMS, Viewport);
  GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &Texture);
  // The tightest of the three limits decides: viewports up to 16384 x 16384 with textures up to
  // 8192 give 8192. Largest itself must pass and Largest + 2 must not.
  const int Largest = std::min({Viewport[0], Viewport[1], int(Texture)});
  ASSERT_GT(Largest, 1024);

  EXPECT_EQ(PictureSizeProblem(1280, 720, 1280, 720), "");
  EXPECT_EQ(PictureSizeProblem(Largest, 64, Largest, 64), "");
  const std::string Wide = PictureSizeProblem(Largest + 2, 64, Largest + 2, 64);
  EXPECT_NE(Wide.find("is too large for this OpenGL (largest viewport"), std::string::npos) << Wide;
  const std::string Tall = PictureSizeProblem(64, Largest + 2, 64, Largest + 2);
  EXPECT_NE(Tall.find("--size 64x" + std::to_string(Largest + 2)), std::string::npos) << Tall;
  // A request for 1280 that got a drawing area 1024 wide is refused, with the size obtained in the
  // message.
  const std::string Clamped = PictureSizeProblem(1280, 720, 1024, 720);
  EXPECT_NE(Clamped.find("made the drawing area 1024 x 720"), std::string::npos) << Clamped;
}

}  // namespace
