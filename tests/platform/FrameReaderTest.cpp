// Reading frames back through pixel buffers, on a real GL context: each collected frame is
// the one that was drawn when its read started, in order, bottom row first.
#include <gtest/gtest.h>

#include <vector>

#include "platform/FrameReader.h"
#include "platform/GLEntryPoints.h"
#include "tests/support/TestSupport.h"

namespace {

class FrameReaderTest : public GLTest {};

// Bottom half in Bottom, top half in Top (colour indices 0 red, 1 green, 2 blue).
void Draw(int Bottom, int Top) {
  const float Colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  GL.glEnable(GL_SCISSOR_TEST);
  GL.glScissor(0, 0, 64, 16);
  GL.glClearColor(Colours[Bottom][0], Colours[Bottom][1], Colours[Bottom][2], 1);
  GL.glClear(GL_COLOR_BUFFER_BIT);
  GL.glScissor(0, 16, 64, 16);
  GL.glClearColor(Colours[Top][0], Colours[Top][1], Colours[Top][2], 1);
  GL.glClear(GL_COLOR_BUFFER_BIT);
  GL.glDisable(GL_SCISSOR_TEST);
}

// The channel that is full at a pixel of a 64 x 32 frame read bottom row first.
int ChannelAt(const std::vector<uint8_t>& Frame, int X, int Y) {
  const uint8_t* P = &Frame[(Y * 64 + X) * 3];
  for (int C = 0; C < 3; ++C)
    if (P[C] == 255) return C;
  return -1;
}

TEST_F(FrameReaderTest, FramesComeBackInOrderWhileTheNextIsDrawn) {
  TFrameReader Reader(64, 32);
  EXPECT_TRUE(Reader.UsesPixelBuffers()) << "Mesa has pixel buffer objects";
  std::vector<uint8_t> Frame(64 * 32 * 3);
  EXPECT_FALSE(Reader.Collect(Frame.data()));

  Draw(0, 2);
  Reader.Start();
  Draw(1, 0);  // the next frame, drawn while the first one's read is pending
  Reader.Start();
  EXPECT_EQ(Reader.Pending(), 2);
  EXPECT_THROW(Reader.Start(), std::exception);  // both buffers are in use

  ASSERT_TRUE(Reader.Collect(Frame.data()));
  EXPECT_EQ(ChannelAt(Frame, 10, 2), 0);   // bottom rows first
  EXPECT_EQ(ChannelAt(Frame, 50, 30), 2);
  Draw(2, 1);
  Reader.Start();  // a freed buffer is used again
  ASSERT_TRUE(Reader.Collect(Frame.data()));
  EXPECT_EQ(ChannelAt(Frame, 10, 2), 1);
  EXPECT_EQ(ChannelAt(Frame, 50, 30), 0);
  ASSERT_TRUE(Reader.Collect(Frame.data()));
  EXPECT_EQ(ChannelAt(Frame, 10, 2), 2);
  EXPECT_EQ(ChannelAt(Frame, 50, 30), 1);
  EXPECT_EQ(Reader.Pending(), 0);
  Reader.Release();
  EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
