// The glow overlay drawn over the glowing tiles only adds exactly what the whole-screen quad
// adds: light near tile edges, at the texture's edges (which wrap round under linear
// filtering) and everywhere at once; and a new BloomTexture is never hidden by an old
// finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/CompositePass.h"
#include "render/gl1/FullScreenQuad.h"
#include "render/gl1/GlowTiles.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/Shaders.h"
#include "tests/render/RenderFixtures.h"

namespace {

struct TSpot {
  int X, Y;  // texel
  uint8_t Level;
};

struct TGlowCase {
  const char* Name;
  std::vector<TSpot> Spots;
  bool Everywhere;  // every texel lit
};

void PrintTo(const TGlowCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::vector<uint8_t> GlowImage(const TGlowCase& Case) {
  std::vector<uint8_t> Rgb(256 * 256 * 3, Case.Everywhere ? 90 : 0);
  for (const TSpot& Spot : Case.Spots)
    for (int C = 0; C < 3; ++C) Rgb[(static_cast<size_t>(Spot.Y) * 256 + Spot.X) * 3 + C] = Spot.Level;
  return Rgb;
}

void DefineBloomTexture(const std::vector<uint8_t>& Rgb) {
  GL.glBindTexture(GL_TEXTURE_2D, SceneResources.BloomTexture);
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, Rgb.data());
}

// A grey background with the overlay added over it, in the final view's state.
std::vector<uint8_t> AddOverlay(void (*Draw)(), int Width, int Height) {
  GL.glViewport(0, 0, Width, Height);
  GL.glClearColor(0.25f, 0.25f, 0.25f, 0);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  UseProgram(0);
  GL.glDisable(GL_LIGHTING);
  GL.glEnable(GL_TEXTURE_2D);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  GL.glEnable(GL_BLEND);
  GL.glBlendFunc(GL_ONE, GL_ONE);
  GL.glDisable(GL_DEPTH_TEST);
  GL.glBindTexture(GL_TEXTURE_2D, SceneResources.BloomTexture);
  Draw();
  GL.glDisable(GL_BLEND);
  GL.glEnable(GL_DEPTH_TEST);
  GL.glDisable(GL_TEXTURE_2D);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  return ReadPixels(Width, Height);
}

class GlowTiles : public GLTest, public ::testing::WithParamInterface<TGlowCase> {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ResetToStartupState();
    ResetScene();
    CreateBloomTexture();
  }
  void TearDown() override { ResetScene(); }
};

TEST_P(GlowTiles, AddTheSameLightAsTheWholeQuad) {
  DefineBloomTexture(GlowImage(GetParam()));
  FindGlowTiles();
  // Square, and wider than high as the window is: tiles then fall between pixel centres and
  // on them.
  for (const auto& Size : {std::pair<int, int>{512, 512}, {480, 270}}) {
    const std::vector<uint8_t> Whole = AddOverlay(DrawFullScreenQuad, Size.first, Size.second);
    const std::vector<uint8_t> Tiled = AddOverlay(DrawGlowTiles, Size.first, Size.second);
    int Worst = 0;
    size_t WorstAt = 0;
    for (size_t I = 0; I < Whole.size(); ++I)
      if (std::abs(int(Whole[I]) - int(Tiled[I])) > Worst) {
        Worst = std::abs(int(Whole[I]) - int(Tiled[I]));
        WorstAt = I / 3;
      }
    EXPECT_LE(Worst, 1) << GetParam().Name << " at " << Size.first << " x " << Size.second
                        << ": pixel (" << WorstAt % Size.first << ", " << WorstAt / Size.first
                        << ")";
  }
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Spots, GlowTiles,
    ::testing::Values(
        TGlowCase{"Nothing", {}, false},
        TGlowCase{"InsideATile", {{100, 60, 255}}, false},
        // Texels on both sides of tile edges, whose light filters into the next tile.
        TGlowCase{"OnTileEdges", {{7, 40, 255}, {8, 80, 200}, {120, 15, 255}, {64, 64, 255}}, false},
        // The corners and edges of the texture: with repetition their light reaches the
        // opposite edges of the view.
        TGlowCase{"OnTextureEdges", {{0, 0, 255}, {255, 128, 255}, {30, 255, 255}, {255, 255, 180}}, false},
        TGlowCase{"Faint", {{200, 200, 1}}, false},
        TGlowCase{"Everywhere", {}, true}),
    [](const ::testing::TestParamInfo<TGlowCase>& Info) { return std::string(Info.param.Name); });

class GlowTilesLifetime : public ResetSceneGLTest {};

TEST_F(GlowTilesLifetime, ANewBloomTextureIsDrawnWholeUntilItIsLookedAt) {
  CreateBloomTexture();
  DefineBloomTexture(GlowImage({"Dark", {}, false}));
  FindGlowTiles();  // nothing lit
  CreateBloomTexture();
  DefineBloomTexture(GlowImage({"Bright", {}, true}));
  const std::vector<uint8_t> Tiled = AddOverlay(DrawGlowTiles, 256, 256);
  // 0.25 of 255 is 64; the glow adds 90 everywhere.
  EXPECT_EQ(*std::min_element(Tiled.begin(), Tiled.end()), 64 + 90);
}

// When TextureCombProgram did not build, making it current fails and the program before it
// stays current: the bloom pass's VerticalBloomProgram for the first cube face, the second
// teapot's TextureCombSphereProgram after that; with no program at all, the fixed-function
// pipeline with whatever 2D texturing the last model left. Under those a black texel need
// not add black, so the composite pass must add what the whole quad adds, not tiles of it.
struct TLeftProgramCase {
  const char* Name;
  GLuint (*Program)();
  bool Texturing;  // 2D texturing as the last draw left it
};

void PrintTo(const TLeftProgramCase& Case, std::ostream* Out) { *Out << Case.Name; }

// No models and no room: the overlay is all the composite pass draws. TextureCombProgram's
// fragment shader does not compile, so the program does not link.
class GlowOverlayUnderTheLeftProgram : public SceneGLTest,
                                       public ::testing::WithParamInterface<TLeftProgramCase> {
 protected:
  void SetUp() override {
    SceneGLTest::SetUp();
    LoadShippedShadersWith({{"textureComb.frag", "void main() { gl_FragColor = ; }\n"}});
  }
  // Grey, then Draw with the case's program and texturing current.
  std::vector<uint8_t> Picture(void (*Draw)()) {
    GL.glViewport(0, 0, ContextSize, ContextSize);
    GL.glClearColor(0.25f, 0.25f, 0.25f, 0);
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UseProgram(GetParam().Program());
    if (GetParam().Texturing)
      GL.glEnable(GL_TEXTURE_2D);
    else
      GL.glDisable(GL_TEXTURE_2D);
    GL.glColor3f(0.5f, 0.5f, 0.5f);
    Draw();
    return ReadPixels(ContextSize, ContextSize);
  }
};

TEST_P(GlowOverlayUnderTheLeftProgram, AddsWhatTheWholeQuadAdds) {
  // One bright spot in a black glow: most tiles are black.
  DefineBloomTexture(GlowImage({"Spot", {{128, 128, 255}, {60, 200, 180}}, false}));
  FindGlowTiles();
  const std::vector<uint8_t> Composite = Picture([] { CompositePass(NextTestFrame().Final.Composite); });
  // The glow added as the composite pass adds it, with one quad over the whole view.
  const std::vector<uint8_t> Whole = Picture([] { AddGlow(DrawFullScreenQuad); });
  size_t Off = 0;
  int Worst = 0;
  for (size_t I = 0; I < Whole.size(); I += 3) {
    int PixelWorst = 0;
    for (int C = 0; C < 3; ++C)
      PixelWorst = std::max(PixelWorst, std::abs(int(Whole[I + C]) - int(Composite[I + C])));
    Off += PixelWorst > 1;
    Worst = std::max(Worst, PixelWorst);
  }
  EXPECT_EQ(Off, 0u) << GetParam().Name << ": " << Off << " pixels differ, by up to " << Worst;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, GlowOverlayUnderTheLeftProgram,
    ::testing::Values(
        TLeftProgramCase{"VerticalBloomProgram", [] { return ProgramOf(TProgramId::VerticalBloom); }, true},
        TLeftProgramCase{"TextureCombSphereProgram", [] { return ProgramOf(TProgramId::TextureCombSphere); },
                         true},
        TLeftProgramCase{"FixedFunctionTextured", [] { return GLuint(0); }, true},
        TLeftProgramCase{"FixedFunctionUntextured", [] { return GLuint(0); }, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
