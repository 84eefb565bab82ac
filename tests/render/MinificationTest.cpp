// Pictures seen from afar: every image texture (the room's and the models' materials) is
// minified through its mipmap chain, so a fine pattern drawn small shows its average colour
// instead of a scatter of its texels; and the chain itself is the picture halved level by
// level down to 1 x 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/Room.h"
#include "tests/support/TestSupport.h"
#include "render/gl1/PictureUpload.h"

namespace {

constexpr int CheckerSide = 256;
// 256 texels onto 30 pixels: about 8.5 to 1, and no pixel centre falls on a texel corner
// (where plain bilinear filtering would happen to average four texels to grey).
constexpr int DrawnSide = 30;

// One-texel squares of black and white; Channels 3 or 4 (alpha 255).
std::vector<uint8_t> Checkerboard(int Channels) {
  std::vector<uint8_t> Pixels;
  for (int Y = 0; Y < CheckerSide; ++Y)
    for (int X = 0; X < CheckerSide; ++X) {
      const uint8_t Value = (X + Y) % 2 ? 255 : 0;
      for (int C = 0; C < 3; ++C) Pixels.push_back(Value);
      if (Channels == 4) Pixels.push_back(255);
    }
  return Pixels;
}

struct TGreyRange {
  int Lowest = 255, Highest = 0;
};

// Draws the bound texture over the lower-left DrawnSide x DrawnSide pixels, texels passed
// straight through, and returns the range of the red channel there.
TGreyRange DrawMinified() {
  GL.glViewport(0, 0, DrawnSide, DrawnSide);
  GL.glMatrixMode(GL_PROJECTION);
  GL.glLoadIdentity();
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glLoadIdentity();
  UseProgram(0);
  GL.glDisable(GL_LIGHTING);
  GL.glDisable(GL_DEPTH_TEST);
  GL.glEnable(GL_TEXTURE_2D);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  GL.glClearColor(1, 0, 0, 1);
  GL.glClear(GL_COLOR_BUFFER_BIT);
  GL.glBegin(GL_QUADS);
  GL.glTexCoord2f(0, 0), GL.glVertex2f(-1, -1);
  GL.glTexCoord2f(1, 0), GL.glVertex2f(1, -1);
  GL.glTexCoord2f(1, 1), GL.glVertex2f(1, 1);
  GL.glTexCoord2f(0, 1), GL.glVertex2f(-1, 1);
  GL.glEnd();
  GL.glDisable(GL_TEXTURE_2D);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  std::vector<uint8_t> Pixels(DrawnSide * DrawnSide * 4);
  GL.glReadPixels(0, 0, DrawnSide, DrawnSide, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
  TGreyRange Range;
  for (size_t I = 0; I < Pixels.size(); I += 4) {
    Range.Lowest = std::min<int>(Range.Lowest, Pixels[I]);
    Range.Highest = std::max<int>(Range.Highest, Pixels[I]);
  }
  return Range;
}

class Minification : public GLTest {};

TDecodedImage PictureOf(int Width, int Height, int Channels, const std::vector<uint8_t>& Pixels) {
  TDecodedImage Picture;
  Picture.Width = static_cast<uint16_t>(Width);
  Picture.Height = static_cast<uint16_t>(Height);
  Picture.Channels = Channels;
  Picture.Pixels.assign(Pixels.begin(), Pixels.end());
  return Picture;
}

}  // namespace

TEST_F(Minification, AFineCheckerboardDrawnSmallIsAnEvenGrey) {
  TTempDir Dir;
  const std::vector<uint8_t> Rgb = Checkerboard(3);
  WriteBmp24File(Dir.File("checker.bmp"), CheckerSide, CheckerSide, Rgb.data());
  struct TCase {
    const char* Upload;
    std::function<GLuint()> Make;
  };
  const TCase Cases[] = {
      {"material texture, RGB", [] {
         return UploadPicture(PictureOf(CheckerSide, CheckerSide, 3, Checkerboard(3)));
       }},
      {"material texture, RGBA", [] {
         return UploadPicture(PictureOf(CheckerSide, CheckerSide, 4, Checkerboard(4)));
       }},
      {"room image", [&Dir] {
         GLuint Texture = 0;
         GL.glGenTextures(1, &Texture);
         TScopedWorkingDir Cwd(Dir.Path());
         LoadRoomTexture("checker.bmp", Texture);
         return Texture;
       }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Upload);
    GLuint Texture = Case.Make();
    GL.glBindTexture(GL_TEXTURE_2D, Texture);
    const TGreyRange Range = DrawMinified();
    // Black and white squares average to 127.5; plain linear filtering picks texels here and
    // there and shows a pattern of near-black and near-white.
    EXPECT_GE(Range.Lowest, 120);
    EXPECT_LE(Range.Highest, 136);
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
    GL.glDeleteTextures(1, &Texture);
  }
}

TEST_F(Minification, EveryLevelDownToOneTexelIsTheOneAboveHalved) {
  // 4 x 2 RGB: level 1 is 2 x 1, level 2 is 1 x 1; rows packed (12 bytes, no padding).
  const std::vector<uint8_t> Pixels = {
      0, 10, 20, 40, 50, 60, 100, 0, 0, 200, 0, 1,    // bottom row
      4, 14, 24, 44, 54, 64, 100, 255, 0, 200, 255, 2};
  const GLuint Texture = UploadPicture(PictureOf(4, 2, 3, Pixels));
  GLint MinFilter = 0, Width = 0, Height = 0;
  GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &MinFilter);
  EXPECT_TRUE(MinFilter == GL_LINEAR_MIPMAP_NEAREST || MinFilter == GL_LINEAR_MIPMAP_LINEAR);
  GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &Width);
  GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_HEIGHT, &Height);
  EXPECT_EQ(Width, 1);
  EXPECT_EQ(Height, 1);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> Level1(2 * 1 * 3), Level2(3);
  GL.glGetTexImage(GL_TEXTURE_2D, 1, GL_RGB, GL_UNSIGNED_BYTE, Level1.data());
  GL.glGetTexImage(GL_TEXTURE_2D, 2, GL_RGB, GL_UNSIGNED_BYTE, Level2.data());
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Each block's mean, rounded to nearest: (0 + 40 + 4 + 44) / 4 = 22, ...
  EXPECT_EQ(Level1, (std::vector<uint8_t>{22, 32, 42, 150, 128, 1}));
  // (22 + 150) / 2 = 86, (32 + 128) / 2 = 80, (42 + 1) / 2 = 21.5, rounded up.
  EXPECT_EQ(Level2, (std::vector<uint8_t>{86, 80, 22}));
  EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
  GL.glDeleteTextures(1, &Texture);
}
