// The textures the passes copy into: three 256 x 256 RGB targets and the 64 x 64 cube map.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/RenderTargets.h"
#include "tests/render/RenderFixtures.h"

namespace {

// Asks about the texture bound at the moment, so callers bind first; a cube face target asks about
// the bound cube map. The -1 stays when GL rejects the query, and it matches no expected value.
GLint LevelParameter(GLenum Target, int Level, GLenum What) {
  GLint Value = -1;
  GL.glGetTexLevelParameteriv(Target, Level, What, &Value);
  return Value;
}

GLint TextureParameter(GLenum Target, GLenum What) {
  GLint Value = -1;
  GL.glGetTexParameteriv(Target, What, &Value);
  return Value;
}

class RenderTargets : public ResetSceneGLTest {};

TEST_F(RenderTargets, ThreeBloomTargetsAre256SquareRgbWithLinearFilters) {
  CreateBloomTexture();
  CreateBlurTexture();
  CreateSceneTexture();
  const TSceneResources& R = SceneResources;
  // A set drops duplicates, so three entries mean that no two targets share a name.
  const std::set<GLuint> Names = {R.BloomTexture, R.BlurTexture, R.SceneTexture};
  EXPECT_EQ(Names.size(), 3u);
  for (GLuint Name : Names) {
    ASSERT_NE(Name, 0u);
    // The queries below look at the bound texture, so each target is bound in turn.
    GL.glBindTexture(GL_TEXTURE_2D, Name);
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 256);
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT), 256);
    // Defined with 3 components; GL reports the request as made.
    const GLint Format = LevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT);
    EXPECT_TRUE(Format == 3 || Format == GL_RGB) << Format;
    EXPECT_EQ(TextureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
  }
  GLint Mode = 0;
  GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &Mode);
  EXPECT_EQ(Mode, GL_MODULATE);
  // GL keeps an error until it is asked for, so this one check covers the calls before it.
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTargets, CubeMapHasSixRgbaFacesWithMipmapsAndReflectionGenerationOff) {
  CreateCubeMapTexture();
  ASSERT_NE(SceneResources.CubeMapTexture, 0u);
  // Creation has to leave the cube map bound: the parameter and face queries further down bind
  // nothing themselves.
  GLint Bound = 0;
  GL.glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &Bound);
  EXPECT_EQ(static_cast<GLuint>(Bound), SceneResources.CubeMapTexture);
  EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_CUBE_MAP));
  for (GLenum Coordinate : {GL_S, GL_T, GL_R}) {
    GLint Mode = 0;
    GL.glGetTexGeniv(Coordinate, GL_TEXTURE_GEN_MODE, &Mode);
    // The mode and its enable are separate state in GL: reflection is set up here once, and a pass
    // only has to switch generation on.
    EXPECT_EQ(Mode, GL_REFLECTION_MAP);
  }
  for (GLenum Generation : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
    EXPECT_FALSE(GL.glIsEnabled(Generation));
  // With this set, a change to a face's level 0 makes GL rebuild the smaller levels.
  EXPECT_EQ(TextureParameter(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP), GL_TRUE);
  for (GLenum Face : CubeFaceTargets) {
    EXPECT_EQ(LevelParameter(Face, 0, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(LevelParameter(Face, 0, GL_TEXTURE_HEIGHT), 64);
    EXPECT_EQ(LevelParameter(Face, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
  }
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTargets, FaceTableIsInCaptureOrder) {
  const GLenum Expected[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                              GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                              GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
  // Copies pick their face by index, so a changed order would put views on the wrong sides; index
  // 3, for one, has to be negative y.
  for (int I = 0; I < 6; ++I) EXPECT_EQ(CubeFaceTargets[I], Expected[I]) << I;
}

TEST_F(RenderTargets, AFaceCopyReplacesItsImageAndRebuildsItsMipmaps) {
  CreateCubeMapTexture();
  UseProgram(0);
  GL.glDisable(GL_LIGHTING);
  GL.glDisable(GL_DEPTH_TEST);
  // As bytes this is 0.2 * 255 = 51, 0.6 * 255 = 153 and 255, the values looked for below.
  GL.glClearColor(0.2f, 0.6f, 1.0f, 1.0f);
  GL.glViewport(0, 0, 64, 64);
  GL.glClear(GL_COLOR_BUFFER_BIT);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
  // Only level 0 is written here; what levels 1 and 2 hold afterwards comes from the automatic
  // rebuild.
  GL.glCopyTexSubImage2D(CubeFaceTargets[3], 0, 0, 0, 0, 0, 64, 64);
  EXPECT_EQ(LevelParameter(CubeFaceTargets[3], 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
  EXPECT_EQ(LevelParameter(CubeFaceTargets[3], 1, GL_TEXTURE_WIDTH), 32);
  // Level 2 of a 64-wide face is 64 >> 2 = 16 texels wide.
  std::vector<uint8_t> Level(16 * 16 * 3);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL.glGetTexImage(CubeFaceTargets[3], 2, GL_RGB, GL_UNSIGNED_BYTE, Level.data());
  for (size_t I = 0; I < Level.size(); I += 3) {
    // Averaging a single colour gives that colour again, so the tolerance of 2 only has to absorb
    // rounding.
    ASSERT_NEAR(Level[I], 51, 2) << I;
    ASSERT_NEAR(Level[I + 1], 153, 2) << I;
    ASSERT_NEAR(Level[I + 2], 255, 2) << I;
  }
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The cube-map pass copies all six faces between BeginCubeFaceCopies and EndCubeFaceCopies:
// afterwards every face's chain holds its own new image, and a copy after the end rebuilds
// its chain again by itself.
TEST_F(RenderTargets, FaceCopiesBetweenBeginAndEndEndWithEveryChainRebuilt) {
  CreateCubeMapTexture();
  UseProgram(0);
  GL.glDisable(GL_LIGHTING);
  GL.glDisable(GL_DEPTH_TEST);
  GL.glViewport(0, 0, 64, 64);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
  // Red alone tells the faces apart: 20, 60, 100, 140, 180, 220. The sums can pass a byte's range,
  // as in blue of face 3 with 120 + 20 + 120 = 260; the comparison therefore caps them at 255, as
  // GL clamps the clear colour.
  const auto FaceColour = [](int I, int C) { return 40 * I + 20 + 60 * C; };  // 20 .. 260
  BeginCubeFaceCopies();
  for (int I = 0; I < 6; ++I) {
    GL.glClearColor(FaceColour(I, 0) / 255.0f, FaceColour(I, 1) / 255.0f,
                    std::min(FaceColour(I, 2), 255) / 255.0f, 1.0f);
    GL.glClear(GL_COLOR_BUFFER_BIT);
    GL.glCopyTexSubImage2D(CubeFaceTargets[I], 0, 0, 0, 0, 0, 64, 64);
  }
  EndCubeFaceCopies();
  // The bracket must hand automatic rebuilding back switched on, or the single copy at the end
  // would leave its small levels stale.
  EXPECT_EQ(TextureParameter(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP), GL_TRUE);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> Level(32 * 32 * 3);  // room for the largest level read
  for (int I = 0; I < 6; ++I)
    for (int L : {1, 4}) {
      GL.glGetTexImage(CubeFaceTargets[I], L, GL_RGB, GL_UNSIGNED_BYTE, Level.data());
      const int Side = 64 >> L;
      // The buffer is sized for level 1, so at level 4 only its first 4 * 4 texels are fresh and
      // may be compared.
      for (int P = 0; P < Side * Side; ++P)
        for (int C = 0; C < 3; ++C)
          ASSERT_NEAR(Level[P * 3 + C], std::min(FaceColour(I, C), 255), 2)
              << "face " << I << " level " << L << " channel " << C;
    }
  // After the end a single copy rebuilds its own chain again.
  GL.glClearColor(0, 0, 0, 1);
  GL.glClear(GL_COLOR_BUFFER_BIT);
  // Face 2 held (100, 160, 220) until now, so black at level 4 can only come from a new rebuild.
  GL.glCopyTexSubImage2D(CubeFaceTargets[2], 0, 0, 0, 0, 0, 64, 64);
  GL.glGetTexImage(CubeFaceTargets[2], 4, GL_RGB, GL_UNSIGNED_BYTE, Level.data());
  // Twelve bytes are the first row of level 4: four texels of three channels.
  for (int P = 0; P < 4 * 3; ++P) ASSERT_LE(Level[P], 2) << P;
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
