// The keys' overlay: lines of text in the drawing area's top-left corner, over a dark box,
// drawn after the final view and before the picture is presented. The text is drawn by the
// program itself from a 5 x 7 glyph table (render/gl1/Glyphs5x7.h), one quad a lit cell; the
// GL state it changes is put back as it was found.
#pragma once

#include <string>
#include <vector>

// Draws Lines for a Width x Height drawing area; nothing for no lines.
void DrawKeysOverlay(const std::vector<std::string>& Lines, int Width, int Height);
