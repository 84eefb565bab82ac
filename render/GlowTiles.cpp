#include "render/GlowTiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/BloomPass.h"
#include "render/RenderTargets.h"

namespace {

constexpr int TileTexels = 8;
constexpr int Tiles = BloomTextureSize / TileTexels;  // across and up

// Row-major, row 0 at texture coordinate t = 0 (the bottom of the view).
std::array<bool, Tiles * Tiles> Lit = [] {
  std::array<bool, Tiles * Tiles> All{};
  All.fill(true);
  return All;
}();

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
      if (!Lit[Y * Tiles + X]) {
        ++X;
        continue;
      }
      // One quad for each run of lit tiles in the row. Corners on tile edges are exact
      // binary fractions, so neighbouring quads share their edges exactly and the rasteriser
      // covers each pixel once.
      const int First = X;
      while (X < Tiles && Lit[Y * Tiles + X]) ++X;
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
  // Kept from frame to frame: the read-back needs no allocation of its own.
  static std::vector<uint8_t> Texels(static_cast<std::size_t>(BloomTextureSize) *
                                     BloomTextureSize * 3);
  GL.glBindTexture(GL_TEXTURE_2D, BloomTexture);
  // Rows of 768 bytes meet any pack alignment.
  GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, Texels.data());

  for (int Y = 0; Y < Tiles; ++Y)
    for (int X = 0; X < Tiles; ++X) Lit[Y * Tiles + X] = TileCanShowLight(Texels, X, Y);
}

void AssumeGlowEverywhere() { Lit.fill(true); }

void DrawGlowTiles() { DrawWithIdentityMatrices(EmitGlowTiles); }
