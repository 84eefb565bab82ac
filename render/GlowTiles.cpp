#include "render/GlowTiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/FullScreenQuad.h"
#include "render/RenderTargets.h"

namespace {

constexpr int TileTexels = 8;
constexpr int Tiles = BloomTextureSize / TileTexels;  // across and up

// What FindGlowTiles found, and for which texture. Findings hold only for the BloomTexture
// they were read from: a texture created since then is drawn whole until it is looked at.
struct TGlowTileState {
  std::array<bool, Tiles * Tiles> Lit;  // row-major, row 0 at t = 0 (the bottom of the view)
  GLuint FoundFor = 0;                  // 0: nothing looked at yet
  // The read-back, kept from frame to frame so that it needs no allocation of its own; its
  // contents mean nothing between two finds.
  std::vector<uint8_t> Texels;
  TGlowTileState() { Lit.fill(true); }
};
TGlowTileState GlowTileState;

bool TileLit(int X, int Y) {
  const bool Found = GlowTileState.FoundFor != 0 && GlowTileState.FoundFor == BloomTexture;
  return !Found || GlowTileState.Lit[Y * Tiles + X];
}

// Linear filtering reaches at most one texel past a tile's edge, and the texture repeats, so
// a tile can show the light of its own texels and of the ring of texels round it, the ring
// wrapping round the texture's edges.
bool TileCanShowLight(const std::vector<uint8_t>& Texels, int TileX, int TileY) {
  for (int Y = TileY * TileTexels - 1; Y <= (TileY + 1) * TileTexels; ++Y) {
    const int Row = (Y + BloomTextureSize) % BloomTextureSize;
    for (int X = TileX * TileTexels - 1; X <= (TileX + 1) * TileTexels; ++X) {
      const int Column = (X + BloomTextureSize) % BloomTextureSize;
      const uint8_t* Texel =
          Texels.data() + (static_cast<std::size_t>(Row) * BloomTextureSize + Column) * 3;
      if (Texel[0] != 0 || Texel[1] != 0 || Texel[2] != 0) return true;
    }
  }
  return false;
}

void EmitGlowTiles() {
  GL.glBegin(GL_QUADS);
  for (int Y = 0; Y < Tiles; ++Y) {
    const float T0 = static_cast<float>(Y) / Tiles, T1 = static_cast<float>(Y + 1) / Tiles;
    for (int X = 0; X < Tiles;) {
      if (!TileLit(X, Y)) {
        ++X;
        continue;
      }
      // One quad for each run of lit tiles in the row. Corners on tile edges are exact
      // binary fractions, so neighbouring quads share their edges exactly and the rasteriser
      // covers each pixel once.
      const int First = X;
      while (X < Tiles && TileLit(X, Y)) ++X;
      const float S0 = static_cast<float>(First) / Tiles, S1 = static_cast<float>(X) / Tiles;
      GL.glTexCoord2f(S0, T0);
      GL.glVertex3f(2 * S0 - 1, 2 * T0 - 1, -1);
      GL.glTexCoord2f(S1, T0);
      GL.glVertex3f(2 * S1 - 1, 2 * T0 - 1, -1);
      GL.glTexCoord2f(S1, T1);
      GL.glVertex3f(2 * S1 - 1, 2 * T1 - 1, -1);
      GL.glTexCoord2f(S0, T1);
      GL.glVertex3f(2 * S0 - 1, 2 * T1 - 1, -1);
    }
  }
  GL.glEnd();
}

}  // namespace

void FindGlowTiles() {
  std::vector<uint8_t>& Texels = GlowTileState.Texels;
  Texels.resize(static_cast<std::size_t>(BloomTextureSize) * BloomTextureSize * 3);
  GL.glBindTexture(GL_TEXTURE_2D, BloomTexture);
  // Rows of 768 bytes meet any pack alignment.
  GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, Texels.data());

  for (int Y = 0; Y < Tiles; ++Y)
    for (int X = 0; X < Tiles; ++X)
      GlowTileState.Lit[Y * Tiles + X] = TileCanShowLight(Texels, X, Y);
  GlowTileState.FoundFor = BloomTexture;
}

bool BlackGlowAddsNothing() {
  GLint Program = 0;
  GL.glGetIntegerv(GL_CURRENT_PROGRAM, &Program);
  if (Program != 0) return false;
  if (!GL.glIsEnabled(GL_TEXTURE_2D) || GL.glIsEnabled(GL_TEXTURE_CUBE_MAP)) return false;
  if (GL.glIsEnabled(GL_TEXTURE_GEN_S) || GL.glIsEnabled(GL_TEXTURE_GEN_T) ||
      GL.glIsEnabled(GL_TEXTURE_GEN_Q))
    return false;
  GLint Mode = 0;
  GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &Mode);
  return Mode == GL_MODULATE || Mode == GL_REPLACE;
}

void DrawGlowOverlay() {
  if (BlackGlowAddsNothing())
    DrawGlowTiles();
  else
    DrawFullScreenQuad();
}

void ResetGlowTileState() {
  GlowTileState.Lit.fill(true);
  GlowTileState.FoundFor = 0;
}

void DrawGlowTiles() { DrawWithIdentityMatrices(EmitGlowTiles); }
