// The room and the glow overlay drawn with their texels passed through by the fixed-function
// pipeline look as the scene program draws them, leave the state the program's draw leaves,
// and the path is taken only under a linked scene program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/FullScreenQuad.h"
#include "render/gl1/Room.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/TexelPassThrough.h"
#include "tests/render/RenderFixtures.h"

namespace {

// A busy image: every texel differs from its neighbours, so a shifted or differently
// filtered sample shows.
TTestImage NoiseImage(int Width, int Height, unsigned Seed) {
  TTestImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.Rgb.resize(static_cast<size_t>(Width) * Height * 3);
  for (uint8_t& Byte : Image.Rgb) {
    Seed = Seed * 1103515245u + 12345u;
    Byte = static_cast<uint8_t>(Seed >> 16);
  }
  return Image;
}

int MaxByteDifference(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B) {
  int Worst = 0;
  for (size_t I = 0; I < A.size() && I < B.size(); ++I)
    Worst = std::max(Worst, std::abs(int(A[I]) - int(B[I])));
  return Worst;
}

void CallRoomListUnderProgram() {
  // The room as the program itself draws it: the list under TextureCombProgram.
  GL.glPushMatrix();
  GL.glTranslatef(-805, -805, -305);
  GL.glScalef(1610, 1610, 1610);
  GL.glCallList(SceneResources.RoomList);
  GL.glPopMatrix();
}

class TexelPassThrough : public SceneGLTest {
 protected:
  void SetUp() override {
    SceneGLTest::SetUp();
    GL.glClearColor(0, 0, 0, 0);
  }
  void TearDown() override {
    if (SceneResources.RoomList) GL.glDeleteLists(SceneResources.RoomList, 1);
    SceneGLTest::TearDown();
  }
  void BuildNoiseRoom() {
    const TTestImage Wallpaper = NoiseImage(64, 64, 1), Parquet = NoiseImage(32, 32, 2);
    TTempDir Dir;
    WriteBmp24File(Dir.File("wallpaper.bmp"), Wallpaper.Width, Wallpaper.Height, Wallpaper.Rgb.data());
    WriteBmp24File(Dir.File("parkety.bmp"), Parquet.Width, Parquet.Height, Parquet.Rgb.data());
    TScopedWorkingDir Cwd(Dir.Path());
    BuildRoom();
  }
  // Looks from inside the room at a corner, so that walls, floor and ceiling all show.
  static void LookIntoCorner() {
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL.glLoadIdentity();
    GL.gluLookAt(0, 0, 300, 1, 1, 0.2, 0, 0, 1);
  }
};

TEST_F(TexelPassThrough, RoomLooksAsTheSceneProgramDrawsIt) {
  BuildNoiseRoom();
  ASSERT_NE(SceneResources.RoomList, 0u);
  LookIntoCorner();
  UseProgram(ProgramOf(TProgramId::TextureComb));
  CallRoomListUnderProgram();
  const std::vector<uint8_t> ByProgram = ReadPixels(ContextSize, ContextSize);

  LookIntoCorner();
  UseProgram(ProgramOf(TProgramId::TextureComb));
  DrawRoomHere();
  const std::vector<uint8_t> PassedThrough = ReadPixels(ContextSize, ContextSize);
  // The same texels: at most one level of rounding apart.
  EXPECT_LE(MaxByteDifference(ByProgram, PassedThrough), 1);
  // And the room was drawn at all (the noise is far from black).
  size_t Lit = 0;
  for (uint8_t Byte : PassedThrough) Lit += Byte > 8;
  EXPECT_GT(Lit, PassedThrough.size() / 2);
}

TEST_F(TexelPassThrough, RoomLeavesTheStateTheProgramsDrawLeaves) {
  BuildNoiseRoom();
  UseProgram(ProgramOf(TProgramId::TextureComb));
  GL.glEnable(GL_TEXTURE_2D);  // as a textured model leaves it
  DrawRoomHere();
  GLint Value = 0;
  GL.glGetIntegerv(GL_CURRENT_PROGRAM, &Value);
  EXPECT_EQ(static_cast<GLuint>(Value), ProgramOf(TProgramId::TextureComb));
  GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Value);
  EXPECT_EQ(static_cast<GLuint>(Value), SceneResources.RoomTexture);
  EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_2D));
  GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &Value);
  EXPECT_EQ(Value, GL_MODULATE);
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TexelPassThrough, UnderTheGlowProgramTheRoomStaysOnItsProgram) {
  BuildNoiseRoom();
  LookIntoCorner();
  UseProgram(ProgramOf(TProgramId::Bloom));
  EXPECT_FALSE(SceneProgramCurrent());
  DrawRoomHere();
  GLint Value = 0;
  GL.glGetIntegerv(GL_CURRENT_PROGRAM, &Value);
  EXPECT_EQ(static_cast<GLuint>(Value), ProgramOf(TProgramId::Bloom));
  // Room texels never glow.
  const std::vector<uint8_t> Pixels = ReadPixels(ContextSize, ContextSize);
  EXPECT_EQ(*std::max_element(Pixels.begin(), Pixels.end()), 0);
}

TEST_F(TexelPassThrough, OverlayAddsTheTextureAsTheSceneProgramDoes) {
  // A busy glow image over a busy background, added.
  const TTestImage Glow = NoiseImage(256, 256, 3);
  GLuint GlowTexture = 0;
  GL.glGenTextures(1, &GlowTexture);
  GL.glBindTexture(GL_TEXTURE_2D, GlowTexture);
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, Glow.Rgb.data());
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  auto DrawOverlay = [GlowTexture](bool PassThrough) {
    GL.glClearColor(0.2f, 0.3f, 0.1f, 0);
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UseProgram(ProgramOf(TProgramId::TextureComb));
    GL.glEnable(GL_BLEND);
    GL.glBlendFunc(GL_ONE, GL_ONE);
    GL.glBindTexture(GL_TEXTURE_2D, GlowTexture);
    GL.glDisable(GL_DEPTH_TEST);
    if (PassThrough) {
      ASSERT_TRUE(SceneProgramCurrent());
      GL.glEnable(GL_TEXTURE_2D);
      DrawTexelsPassedThrough(DrawFullScreenQuad);
      GL.glDisable(GL_TEXTURE_2D);
    } else {
      DrawFullScreenQuad();
    }
    GL.glDisable(GL_BLEND);
    GL.glEnable(GL_DEPTH_TEST);
  };
  DrawOverlay(false);
  const std::vector<uint8_t> ByProgram = ReadPixels(ContextSize, ContextSize);
  DrawOverlay(true);
  const std::vector<uint8_t> PassedThrough = ReadPixels(ContextSize, ContextSize);
  EXPECT_LE(MaxByteDifference(ByProgram, PassedThrough), 1);
  GLint Value = 0;
  GL.glGetIntegerv(GL_CURRENT_PROGRAM, &Value);
  EXPECT_EQ(static_cast<GLuint>(Value), ProgramOf(TProgramId::TextureComb));
  GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &Value);
  EXPECT_EQ(Value, GL_MODULATE);
  GL.glDeleteTextures(1, &GlowTexture);
}

TEST_F(TexelPassThrough, OnlyALinkedSceneProgramTakesThePath) {
  UseProgram(0);
  EXPECT_FALSE(SceneProgramCurrent());
  UseProgram(ProgramOf(TProgramId::TextureCombSphere));
  EXPECT_FALSE(SceneProgramCurrent());
  UseProgram(ProgramOf(TProgramId::TextureComb));
  EXPECT_TRUE(SceneProgramCurrent());
  // A program that did not link cannot be made current: the one before it stays current.
  LoadShippedShadersWith({{"textureComb.frag", "void main() { gl_FragColor = ; }\n"}});
  UseProgram(ProgramOf(TProgramId::TextureComb));
  EXPECT_FALSE(SceneProgramCurrent());
  // No program at all (a source that could not be read).
  ResetScene();
  EXPECT_FALSE(SceneProgramCurrent());
  UseProgram(0);
}

}  // namespace
