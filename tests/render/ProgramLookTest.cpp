// What the programs draw, seen in pixels on the real context: the overlay passes its texture
// through, a stale texture never tints an untextured object, textured objects show their
// texture, the room is lit the same whatever normal it inherits, only what gives light glows,
// and the blurs spread a spot along their own axis only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/FullScreenQuad.h"
#include "render/gl1/Room.h"
#include "render/gl1/SceneLight.h"
#include "render/gl1/SceneState.h"
#include "tests/render/RenderFixtures.h"

namespace {

class ProgramLook : public SceneGLTest {
 protected:
  void SetUp() override {
    SceneGLTest::SetUp();
    // Light 0 as the bloom pass sets it, shining from behind the viewer.
    GL.glLightfv(GL_LIGHT0, GL_AMBIENT, TSceneLight().Ambient);
    GL.glLightfv(GL_LIGHT0, GL_SPECULAR, TSceneLight().Specular);
    const float FromViewer[4] = {0, 0, 1, 0};
    GL.glLightfv(GL_LIGHT0, GL_POSITION, FromViewer);
    GL.glClearColor(0, 0, 0, 0);
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    if (!Textures.empty()) GL.glDeleteTextures(static_cast<GLsizei>(Textures.size()), Textures.data());
    SceneGLTest::TearDown();
  }
  GLuint Texture(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
    Textures.push_back(MakeSolidTexture(R, G, B, A));
    return Textures.back();
  }
  std::vector<GLuint> Textures;
};

// A square facing the camera 2 units ahead, covering the middle of the window. Textured
// squares send coordinates 0 to 1; untextured ones send a colour and no coordinates, as
// the model drawing does.
void DrawSquare(bool Textured, float Nx = 0, float Ny = 0, float Nz = 1) {
  GL.glBegin(GL_TRIANGLES);
  const float Corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                               {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const auto& C : Corners) {
    GL.glNormal3f(Nx, Ny, Nz);
    if (Textured) GL.glTexCoord2f(C[0] + 0.5f, C[1] + 0.5f);
    GL.glVertex3f(C[0], C[1], -2);
  }
  GL.glEnd();
}

const int Middle = ContextSize / 2;

TEST_F(ProgramLook, TheOverlayQuadPassesTheTextureThrough) {
  // Four texels, one per quarter of the quad; linear filtering blends only near the centre.
  const uint8_t Texels[2 * 2 * 3] = {200, 30, 10, 20, 180, 40, 30, 60, 220, 250, 250, 20};
  GLuint Name = 0;
  GL.glGenTextures(1, &Name);
  Textures.push_back(Name);
  GL.glBindTexture(GL_TEXTURE_2D, Name);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, Texels);
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  UseProgram(ProgramOf(TProgramId::TextureComb));
  GL.glEnable(GL_BLEND);
  GL.glBlendFunc(GL_ONE, GL_ONE);
  GL.glDisable(GL_DEPTH_TEST);
  // The current colour and normal are whatever the scene left: the quad ignores them.
  GL.glColor3f(0.1f, 0.2f, 0.3f);
  GL.glNormal3f(0, 0, -1);
  DrawFullScreenQuad();
  const int Quarter[4][2] = {{128, 128}, {384, 128}, {128, 384}, {384, 384}};
  for (int Q = 0; Q < 4; ++Q) {
    const TColor Seen = ReadPixel(Quarter[Q][0], Quarter[Q][1]);
    const TColor Want{Texels[Q * 3] / 255.0f, Texels[Q * 3 + 1] / 255.0f, Texels[Q * 3 + 2] / 255.0f};
    EXPECT_LT(MaxDifference(Seen, Want), 1.5f / 255) << "quarter " << Q;
  }
}

TEST_F(ProgramLook, ABlackOverlayLeavesTheSceneUnchanged) {
  UseProgram(ProgramOf(TProgramId::TextureComb));
  GL.glColor3f(0.8f, 0.3f, 0.1f);
  DrawSquare(false, 0.3f, 0.2f, 0.9f);
  GL.glBindTexture(GL_TEXTURE_2D, Texture(90, 160, 220, 255));
  GL.glPushMatrix();
  GL.glTranslatef(0.4f, 0.3f, -0.5f);
  DrawSquare(true);
  GL.glPopMatrix();
  const std::vector<uint8_t> Scene = ReadPixels(ContextSize, ContextSize);
  ASSERT_GT(*std::max_element(Scene.begin(), Scene.end()), 50);

  GL.glEnable(GL_BLEND);
  GL.glBlendFunc(GL_ONE, GL_ONE);
  GL.glBindTexture(GL_TEXTURE_2D, Texture(0, 0, 0, 255));
  GL.glDisable(GL_DEPTH_TEST);
  DrawFullScreenQuad();
  EXPECT_TRUE(ReadPixels(ContextSize, ContextSize) == Scene);
}

// Untextured objects under every scene program, with different textures left bound by
// earlier draws: a plain colour, a room texel (alpha 0), black, and nothing at all.
struct TProgramCase {
  const char* Name;
  TProgramId Program;
};

class StaleTexture : public ProgramLook, public ::testing::WithParamInterface<TProgramCase> {};

TEST_P(StaleTexture, NeverTintsAnUntexturedObject) {
  UseProgram(ProgramOf(GetParam().Program));
  // The default material (black), a blue one, and a bright one that the glow keeps.
  const float Colours[3][3] = {{0, 0, 0}, {0.2f, 0.4f, 0.9f}, {1.0f, 0.95f, 0.8f}};
  const GLuint Stale[] = {0, Texture(255, 0, 0, 255), Texture(128, 128, 128, 0), Texture(0, 0, 0, 255),
                          Texture(40, 255, 90, 255)};
  for (const auto& Colour : Colours) {
    std::vector<TColor> Seen;
    for (GLuint Left : Stale) {
      GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      GL.glBindTexture(GL_TEXTURE_2D, Left);
      // Whatever coordinate the last textured vertex left.
      GL.glTexCoord2f(0.37f, 0.61f);
      GL.glColor3f(Colour[0], Colour[1], Colour[2]);
      DrawSquare(false);
      Seen.push_back(ReadPixel(Middle, Middle));
    }
    for (size_t I = 1; I < Seen.size(); ++I)
      EXPECT_LT(MaxDifference(Seen[I], Seen[0]), 1.5f / 255)
          << "colour " << Colour[0] << "," << Colour[1] << "," << Colour[2] << " stale texture " << I;
  }
}

class TexturedObjects : public StaleTexture {};

TEST_P(TexturedObjects, ShowTheirTexture) {
  UseProgram(ProgramOf(GetParam().Program));
  // Light from the side, so no highlight covers the middle of the square.
  const float FromSide[4] = {0.6f, 0, 0.8f, 0};
  GL.glLightfv(GL_LIGHT0, GL_POSITION, FromSide);
  const uint8_t Palette[3][3] = {{230, 40, 30}, {30, 200, 50}, {40, 60, 230}};
  for (const auto& P : Palette) {
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL.glBindTexture(GL_TEXTURE_2D, Texture(P[0], P[1], P[2], 255));
    GL.glColor3f(1, 1, 1);
    DrawSquare(true);
    const TColor Seen = ReadPixel(Middle, Middle);
    const float Channels[3] = {Seen.R, Seen.G, Seen.B};
    const int Strongest = static_cast<int>(std::max_element(P, P + 3) - P);
    for (int C = 0; C < 3; ++C) {
      if (C != Strongest) {
        EXPECT_GT(Channels[Strongest], Channels[C] + 0.3f) << C;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, StaleTexture,
                         ::testing::Values(
                             TProgramCase{"TextureComb", TProgramId::TextureComb},
                             TProgramCase{"TextureCombSphere", TProgramId::TextureCombSphere},
                             TProgramCase{"Bloom", TProgramId::Bloom}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
// The glow shows what gives light only; see OnlyWhatGivesLightGlows.
INSTANTIATE_TEST_SUITE_P(Programs, TexturedObjects,
                         ::testing::Values(
                             TProgramCase{"TextureComb", TProgramId::TextureComb},
                             TProgramCase{"TextureCombSphere", TProgramId::TextureCombSphere}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The room inherits whatever normal the last vertex before it left. Seen from inside, its
// picture must not change with that normal; a textured object's does.
TEST_F(ProgramLook, TheRoomLooksTheSameWhateverNormalItInherits) {
  TTempDir Dir;
  const TTestImage Image = MakeQuadrantImage(16, 16);
  WriteBmp24File(Dir.File("wallpaper.bmp"), Image.Width, Image.Height, Image.Rgb.data());
  WriteBmp24File(Dir.File("parkety.bmp"), Image.Width, Image.Height, Image.Rgb.data());
  {
    TScopedWorkingDir Cwd(Dir.Path());
    BuildRoom();
  }
  const float Normals[4][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0.6f, -0.8f, 0}};
  std::vector<uint8_t> First;
  UseProgram(ProgramOf(TProgramId::TextureComb));
  GL.gluLookAt(0, 0, 0, 1, 0.4, 0.3, 0, 0, 1);
  for (const auto& N : Normals) {
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL.glNormal3f(N[0], N[1], N[2]);
    DrawRoomHere();
    const std::vector<uint8_t> Room = ReadPixels(ContextSize, ContextSize);
    if (First.empty()) {
      First = Room;
      // The room shows its images' own colours: the top-left quadrant's red is there.
      const TColor Centre = ReadPixel(Middle, Middle);
      EXPECT_GT(std::max({Centre.R, Centre.G, Centre.B}), 0.05f);
    } else {
      EXPECT_TRUE(Room == First) << "normal " << N[0] << "," << N[1] << "," << N[2];
    }
  }
  // The same under the glow program: the walls never glow.
  UseProgram(ProgramOf(TProgramId::Bloom));
  for (const auto& N : Normals) {
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL.glNormal3f(N[0], N[1], N[2]);
    DrawRoomHere();
    const std::vector<uint8_t> Room = ReadPixels(ContextSize, ContextSize);
    EXPECT_EQ(*std::max_element(Room.begin(), Room.end()), 0);
  }
  GL.glDeleteLists(SceneResources.RoomList, 1);

  // Control: a textured object that is not the room does follow its normal.
  UseProgram(ProgramOf(TProgramId::TextureComb));
  GL.glLoadIdentity();
  GL.glBindTexture(GL_TEXTURE_2D, Texture(200, 200, 200, 255));
  std::vector<TColor> Lit;
  for (const auto& N : Normals) {
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSquare(true, N[0], N[1], N[2]);
    Lit.push_back(ReadPixel(Middle, Middle));
  }
  EXPECT_GT(MaxDifference(Lit[0], Lit[1]), 0.2f);
}

TEST_F(ProgramLook, OnlyWhatGivesLightGlows) {
  UseProgram(ProgramOf(TProgramId::Bloom));
  struct TSurface {
    uint8_t R, G, B, A;
    bool Glows;
  };
  // Light-giving texels (alpha 1 to 4, the sun's) glow, dark or bright; lit surfaces do not,
  // however pale: white, a sun-like yellow, wood, a planet's blue, dark grey, and the
  // densest and faintest parts of Saturn's rings.
  const TSurface Surfaces[] = {{255, 200, 60, 2, true},    {200, 90, 20, 2, true},
                               {250, 250, 250, 255, false}, {255, 200, 60, 255, false},
                               {120, 80, 40, 255, false},   {40, 70, 200, 255, false},
                               {90, 90, 90, 255, false},    {236, 218, 178, 8, false}};
  for (const TSurface& S : Surfaces) {
    SCOPED_TRACE(std::to_string(S.R) + "," + std::to_string(S.G) + "," + std::to_string(S.B) + " alpha " +
                 std::to_string(S.A));
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL.glBindTexture(GL_TEXTURE_2D, Texture(S.R, S.G, S.B, S.A));
    DrawSquare(true);
    const TColor Seen = ReadPixel(Middle, Middle);
    const float Brightest = std::max({Seen.R, Seen.G, Seen.B});
    if (S.Glows)
      EXPECT_GT(Brightest, 0.25f);
    else
      EXPECT_EQ(Brightest, 0.0f);
  }
  // Untextured pale surfaces do not glow either.
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GL.glColor3f(1, 1, 1);
  DrawSquare(false);
  const TColor Untextured = ReadPixel(Middle, Middle);
  EXPECT_EQ(std::max({Untextured.R, Untextured.G, Untextured.B}), 0.0f);
}

// A white specular glint of a glossy material glows where it is strong; a dull material's
// highlight does not.
TEST_F(ProgramLook, StrongGlintsGlowAndDullHighlightsDoNot) {
  UseProgram(ProgramOf(TProgramId::Bloom));
  GL.glBindTexture(GL_TEXTURE_2D, Texture(250, 250, 250, 255));
  // Light 0 from behind the viewer on a square that faces the viewer: the half vector is
  // the normal, the glint at full strength.
  struct TMaterialCase {
    float Specular;
    bool Glows;
  };
  for (const TMaterialCase& M : {TMaterialCase{1.0f, true}, TMaterialCase{0.35f, false}}) {
    SCOPED_TRACE(M.Specular);
    const float Specular[4] = {M.Specular, M.Specular, M.Specular, 1};
    GL.glMaterialfv(GL_FRONT, GL_SPECULAR, Specular);
    const float Shininess = 60;
    GL.glMaterialfv(GL_FRONT, GL_SHININESS, &Shininess);
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSquare(true);
    const TColor Seen = ReadPixel(Middle, Middle);
    if (M.Glows)
      EXPECT_GT(Seen.G, 0.5f);
    else
      EXPECT_EQ(Seen.G, 0.0f);
  }
}

// A single bright texel in a black 256 x 256 texture, blurred in the bloom pass's viewport.
class Blur : public ProgramLook, public ::testing::WithParamInterface<bool> {};

TEST_P(Blur, SpreadsASpotSymmetricallyAlongItsAxisWithGaussianWeights) {
  const bool Horizontal = GetParam();
  std::vector<uint8_t> Texels(256 * 256 * 3, 0);
  const int Spot = 100;
  for (int C = 0; C < 3; ++C) Texels[(Spot * 256 + Spot) * 3 + C] = 255;
  GLuint Name = 0;
  GL.glGenTextures(1, &Name);
  Textures.push_back(Name);
  GL.glBindTexture(GL_TEXTURE_2D, Name);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, Texels.data());
  GL.glViewport(0, 0, 256, 256);
  UseProgram(Horizontal ? ProgramOf(TProgramId::HorizontBloom) : ProgramOf(TProgramId::VerticalBloom));
  DrawFullScreenQuad();
  const std::vector<uint8_t> Image = ReadPixels(256, 256);
  auto At = [&](int Along, int Across) {
    const int X = Horizontal ? Along : Across, Y = Horizontal ? Across : Along;
    return static_cast<int>(Image[(Y * 256 + X) * 3]);
  };
  // Along the axis: at least nine taps, falling off from the centre, the same on both sides.
  EXPECT_GT(At(Spot, Spot), 0);
  for (int K = 1; K <= 4; ++K) {
    EXPECT_GT(At(Spot + K, Spot), 0) << K;
    EXPECT_LE(At(Spot + K, Spot), At(Spot + K - 1, Spot)) << K;
    EXPECT_NEAR(At(Spot + K, Spot), At(Spot - K, Spot), 1) << K;
  }
  EXPECT_LT(At(Spot + 4, Spot), At(Spot, Spot));
  EXPECT_EQ(At(Spot + 20, Spot), 0);
  // Across the axis nothing spreads.
  for (int K = 1; K <= 3; ++K) {
    EXPECT_EQ(At(Spot, Spot + K), 0) << K;
    EXPECT_EQ(At(Spot, Spot - K), 0) << K;
  }
  // The weights add up to one: the spot's energy is kept.
  int Sum = 0;
  for (int K = -20; K <= 20; ++K) Sum += At(Spot + K, Spot);
  EXPECT_NEAR(Sum, 255, 12);
  // A spot at one edge does not wrap round to the other.
  EXPECT_EQ(At(255 - 2, Spot), 0);
}

INSTANTIATE_TEST_SUITE_P(ProgramLook, Blur, ::testing::Values(true, false),
                         [](const auto& Info) { return std::string(Info.param ? "Horizontal" : "Vertical"); });

TEST_F(ProgramLook, TheBlurDoesNotWrapAroundTheEdges) {
  std::vector<uint8_t> Texels(256 * 256 * 3, 0);
  for (int Y = 0; Y < 256; ++Y)
    for (int C = 0; C < 3; ++C) Texels[(Y * 256 + 255) * 3 + C] = 255;  // the right column
  GLuint Name = 0;
  GL.glGenTextures(1, &Name);
  Textures.push_back(Name);
  GL.glBindTexture(GL_TEXTURE_2D, Name);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, Texels.data());
  GL.glViewport(0, 0, 256, 256);
  UseProgram(ProgramOf(TProgramId::HorizontBloom));
  DrawFullScreenQuad();
  const std::vector<uint8_t> Image = ReadPixels(256, 256);
  EXPECT_GT(Image[(128 * 256 + 250) * 3], 0);
  EXPECT_EQ(Image[(128 * 256 + 2) * 3], 0);
}

}  // namespace
