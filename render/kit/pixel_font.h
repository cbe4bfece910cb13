#pragma once
// A tiny built-in 5 x 7 block font whose lit cells are solid squares in the geometry batch: chunky
// lettering at any cell size and colour, without a font file and independent of the text overlay.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/triangle_batch.h"

namespace halcyra {

// Seven rows, top first; bit 0x10 is the leftmost of the five columns.
using PixelGlyph = std::array<uint8_t, 7>;

// The glyph of a byte (letters of either case share one); blank for anything not in the table.
PixelGlyph pixelGlyphRows(unsigned char character);

// Appends the text's lit cells to the geometry batch. The origin is the top-left corner of the
// first character's top-left cell; every byte advances six cells, and nothing breaks lines.
void drawPixelText(const TriangleTarget& target, std::string_view text, Vec2 origin, float cellSize,
                   const Color& colour);

}  // namespace halcyra
