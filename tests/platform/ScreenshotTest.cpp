// Reading the back buffer back and writing it as PNG, on a real GL context.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "platform/Screenshot.h"
#include "tests/support/TestSupport.h"
#include "image/JpegReader.h"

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

// A picture of sharp colour edges, as rendered frames have.
TRgbImage Stripes(int Width, int Height) {
  TRgbImage Image;
  Image.Width = Width;
  Image.Height = Height;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const bool Red = (X / 8 + Y / 8) % 2 == 0;
      Image.Pixels.insert(Image.Pixels.end(), {uint8_t(Red ? 220 : 20), uint8_t(Red ? 30 : 200), uint8_t(X * 4)});
    }
  return Image;
}

TEST(Picture, TheNamesEndingChoosesPngOrJpeg) {
  TTempDir Dir;
  const TRgbImage Image = Stripes(48, 32);
  WritePicture(Dir.File("a.png"), Image);
  EXPECT_EQ(ReadPng(Dir.File("a.png")).Pixels, Image.Pixels);
  for (const char* Name : {"b.jpg", "c.JPEG"}) {
    WritePicture(Dir.File(Name), Image);
    const std::vector<uint8_t> Bytes = ReadFileBytes(Dir.File(Name));
    ASSERT_GE(Bytes.size(), 4u) << Name;
    EXPECT_EQ(Bytes[0], 0xFF);  // SOI, then the JFIF marker
    EXPECT_EQ(Bytes[1], 0xD8);
    const TJpegResult Read = DecodeJpeg(Bytes.data(), Bytes.size());
    ASSERT_EQ(Read.Failure, TJpegFailure::None) << Read.Reason;
    ASSERT_EQ(Read.Image.Width, 48u);
    ASSERT_EQ(Read.Image.Height, 32u);
    // Close to the picture, colour edges included (the reader's rows run bottom-up, RGBA).
    double Worst = 0;
    for (int Y = 0; Y < 32; ++Y)
      for (int X = 0; X < 48; ++X)
        for (int C = 0; C < 3; ++C) {
          const int Written = Image.Pixels[(size_t(Y) * 48 + X) * 3 + C];
          const int Back = Read.Image.Pixels[(size_t(31 - Y) * 48 + X) * 4 + C];
          Worst = std::max(Worst, double(std::abs(Written - Back)));
        }
    EXPECT_LT(Worst, 24) << Name;
  }
  EXPECT_TRUE(IsPictureFileName("x.Png"));
  EXPECT_FALSE(IsPictureFileName("x.gif"));
  EXPECT_FALSE(IsPictureFileName("x.png/y"));
}

TEST(Picture, AFailedWriteRemovesNothingAndGivesTheSystemsReason) {
  // libpng's own file writer removes the file it was given when a write fails: onto a
  // device, the device itself. One that is always full, made here so that nothing of the
  // machine's is at stake.
  TTempDir Dir;
  if (mknod(Dir.File("full.png").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node here (not root, or a nodev folder)";
  try {
    WritePng(Dir.File("full.png"), Stripes(16, 16));
    FAIL() << "written";
  } catch (const EOrreryError& Error) {
    EXPECT_EQ(std::string(Error.what()), "Cannot write \"" + Dir.File("full.png") + "\": No space left on device");
  }
  struct stat Info;
  ASSERT_EQ(lstat(Dir.File("full.png").c_str(), &Info), 0) << "the device was removed";
  EXPECT_TRUE(S_ISCHR(Info.st_mode));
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
