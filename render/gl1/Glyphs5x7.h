// A 5 x 7 bitmap font for the overlay's capitals, digits and a little punctuation: seven rows
// a glyph, top row first, the row's leftmost cell in bit 4. Characters it lacks draw as
// blanks.
#pragma once

#include <array>
#include <cstdint>

using TGlyph = std::array<uint8_t, 7>;

// The glyph of Character (lower case drawn as upper case); nullptr for a blank.
const TGlyph* GlyphFor(char Character);
