#include "render/gl1/KeysOverlay.h"

#include <algorithm>

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/Glyphs5x7.h"

namespace {

constexpr int GlyphColumns = 5, GlyphRows = 7;
constexpr int CellAdvance = GlyphColumns + 1, LineAdvance = GlyphRows + 3;  // in cells
constexpr int MarginCells = 3;

// The capabilities the overlay turns off (blending it turns on), each put back as it was found.
constexpr GLenum Touched[] = {GL_DEPTH_TEST, GL_LIGHTING,     GL_TEXTURE_2D,    GL_TEXTURE_CUBE_MAP,
                              GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_CULL_FACE,
                              GL_FOG,        GL_ALPHA_TEST,   GL_SCISSOR_TEST,  GL_BLEND};

void Quad(float X0, float Y0, float X1, float Y1) {
  GL.glVertex2f(X0, Y0);
  GL.glVertex2f(X1, Y0);
  GL.glVertex2f(X1, Y1);
  GL.glVertex2f(X0, Y1);
}

}  // namespace

void DrawKeysOverlay(const std::vector<std::string>& Lines, int Width, int Height) {
  if (Lines.empty() || Width <= 0 || Height <= 0) return;
  size_t Longest = 0;
  for (const std::string& Line : Lines) Longest = std::max(Longest, Line.size());
  // Cells of 2 pixels from a drawing area 800 wide, 3 from 1600: readable, never wider than
  // the area allows.
  const int WantedCell = std::max(1, Width / 500);
  const int FitCell = Width / static_cast<int>((Longest * CellAdvance + 2 * MarginCells));
  const float Cell = static_cast<float>(std::max(1, std::min(WantedCell, FitCell)));

  // What the overlay changes is saved on GL's attribute stack and put back from it, without
  // reading any of it: the capabilities, the blend function, the current colour and the
  // matrix mode.
  GL.glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
  UseProgram(0);
  for (const GLenum Capability : Touched) GL.glDisable(Capability);
  GL.glEnable(GL_BLEND);
  GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GL.glViewport(0, 0, Width, Height);
  GL.glMatrixMode(GL_PROJECTION);
  GL.glPushMatrix();
  GL.glLoadIdentity();
  // y down from the top-left corner, one unit a pixel.
  GL.glOrtho(0, Width, Height, 0, -1, 1);
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glPushMatrix();
  GL.glLoadIdentity();

  GL.glBegin(GL_QUADS);
  GL.glColor4f(0, 0, 0, 0.7f);
  Quad(0, 0, Cell * (Longest * CellAdvance + 2 * MarginCells),
       Cell * (Lines.size() * LineAdvance + 2 * MarginCells - (LineAdvance - GlyphRows)));
  GL.glColor4f(1, 1, 1, 1);
  for (size_t Row = 0; Row < Lines.size(); ++Row) {
    const float Top = Cell * (MarginCells + Row * LineAdvance);
    for (size_t Column = 0; Column < Lines[Row].size(); ++Column) {
      const TGlyph* Glyph = GlyphFor(Lines[Row][Column]);
      if (!Glyph) continue;
      const float Left = Cell * (MarginCells + Column * CellAdvance);
      for (int Y = 0; Y < GlyphRows; ++Y)
        for (int X = 0; X < GlyphColumns; ++X)
          if ((*Glyph)[Y] & (0x10 >> X))
            Quad(Left + Cell * X, Top + Cell * Y, Left + Cell * (X + 1), Top + Cell * (Y + 1));
    }
  }
  GL.glEnd();

  GL.glPopMatrix();
  GL.glMatrixMode(GL_PROJECTION);
  GL.glPopMatrix();
  GL.glPopAttrib();
}
