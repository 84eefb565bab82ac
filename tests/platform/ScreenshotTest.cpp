// Reading the back buffer back and writing it as PNG, on a real GL context.
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "platform/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace {

class ScreenshotTest : public GLTest {};

TEST_F(ScreenshotTest, BackBufferComesOutTopRowFirst) {
  // Bottom half red, top half blue, drawn with scissored clears.
  GL.glViewport(0, 0, 64, 64);
  GL.glEnable(GL_SCISSOR_TEST);
  GL.glScissor(0, 0, 64, 32);
  GL.glClearColor(1, 0, 0, 1);
  GL.glClear(GL_COLOR_BUFFER_BIT);
  GL.glScissor(0, 32, 64, 32);
  GL.glClearColor(0, 0, 1, 1);
  GL.glClear(GL_COLOR_BUFFER_BIT);
  GL.glDisable(GL_SCISSOR_TEST);

  const TRgbImage Image = ReadBackBuffer(64, 64);
  ASSERT_EQ(Image.Width, 64);
  ASSERT_EQ(Image.Height, 64);
  const uint8_t* Top = &Image.Pixels[0];
  const uint8_t* Bottom = &Image.Pixels[63 * 64 * 3];
  EXPECT_EQ(Top[0], 0);
  EXPECT_EQ(Top[2], 255);
  EXPECT_EQ(Bottom[0], 255);
  EXPECT_EQ(Bottom[2], 0);

  TTempDir Dir;
  WritePng(Dir.File("shot.png"), Image);
  const TRgbImage Back = ReadPng(Dir.File("shot.png"));
  EXPECT_EQ(Back.Width, 64);
  EXPECT_EQ(Back.Height, 64);
  EXPECT_EQ(Back.Pixels, Image.Pixels);
}

TEST(Png, UnwritablePathNamesTheFile) {
  TRgbImage Image;
  Image.Width = Image.Height = 2;
  Image.Pixels.assign(12, 7);
  try {
    WritePng("/nonexistent-folder/shot.png", Image);
    FAIL();
  } catch (const EOrreryError& Error) {
    EXPECT_NE(std::string(Error.what()).find("/nonexistent-folder/shot.png"), std::string::npos);
  }
}

}  // namespace
