#include "render/gl1/GlowTiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/FullScreenQuad.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/SceneState.h"

namespace {

constexpr int Tiles = GlowTilesAcross;

bool TileLit(int X, int Y) {
  const TGlowTileFindings& Findings = PassNotes.GlowTiles;
  const bool Found = Findings.FoundFor != 0 && Findings.FoundFor == SceneResources.BloomTexture;
  return !Found || Findings.Lit[Y * Tiles + X];
}

// Linear filtering reaches at most one texel past a tile's edge, and the texture repeats, so
// a tile can show the light of its own texels and of the ring of texels round it, the ring
// wrapping round the texture's edges.
bool TileCanShowLight(const std::vector<uint8_t>& Texels, int TileX, int TileY) {
  for (int Y = TileY * GlowTileTexels - 1; Y <= (TileY + 1) * GlowTileTexels; ++Y) {
    const int Row = (Y + BloomTextureSize) % BloomTextureSize;
    for (int X = TileX * GlowTileTexels - 1; X <= (TileX + 1) * GlowTileTexels; ++X) {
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
  TGlowTileFindings& Findings = PassNotes.GlowTiles;
  std::vector<uint8_t>& Texels = Findings.Texels;
  Texels.resize(static_cast<std::size_t>(BloomTextureSize) * BloomTextureSize * 3);
  BindTexture2D(SceneResources.BloomTexture);
  // Rows of 768 bytes meet any pack alignment.
  GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, Texels.data());

  for (int Y = 0; Y < Tiles; ++Y)
    for (int X = 0; X < Tiles; ++X)
      Findings.Lit[Y * Tiles + X] = TileCanShowLight(Texels, X, Y);
  Findings.FoundFor = SceneResources.BloomTexture;
}

bool BlackGlowAddsNothing() {
  // Cube mapping, coordinate generation and any texture environment mode but GL_MODULATE are
  // switched on only inside the draws that need them and off again before they return, so
  // at an overlay only the program and 2D texturing are in question.
  return PassNotes.State.CurrentProgram == 0 && PassNotes.State.Texture2D;
}

void DrawGlowOverlay() {
  if (BlackGlowAddsNothing())
    DrawGlowTiles();
  else
    DrawFullScreenQuad();
}

void DrawGlowTiles() { DrawWithIdentityMatrices(EmitGlowTiles); }
