#pragma once
// A picture drawn on the processor (Cairo and Pango) for small windows without a GL context, such
// as the updater's progress window.
#include <cstdint>
#include <string_view>

namespace halcyra::platform {

struct TextCanvas;  // opaque

struct CanvasFont {
    std::string_view family;  // an interface family name; the project's aliases apply
    double pixelSize = 16.0;  // em size in pixels
    int weight = 400;         // 400, 600 or 700
};

enum class CanvasAlign { Left, Centre };

TextCanvas* createTextCanvas(int width, int height);
void destroyTextCanvas(TextCanvas* canvas);

// Colours are 0xRRGGBB.
void canvasFill(TextCanvas* canvas, int x, int y, int width, int height, uint32_t rgb);
void canvasFrame(TextCanvas* canvas, int x, int y, int width, int height, uint32_t rgb);
// Text from the top of its box, wrapped at word (or character) boundaries to the box's width and
// clipped to the box. Set as plain text, never as markup.
void canvasText(TextCanvas* canvas, int x, int y, int width, int height, std::string_view utf8,
                const CanvasFont& font, uint32_t rgb, CanvasAlign align);

// The pixels: 32-bit, blue first in memory, `stride` bytes a row.
const uint8_t* canvasPixels(TextCanvas* canvas, int* width, int* height, int* stride);

}  // namespace halcyra::platform
