#pragma once
// The usual way screens queue text and shapes: free functions on the client's main overlay, in
// screen pixels, with text sized by the UI scale.
#include <span>
#include <string_view>

#include "render/kit/text_overlay.h"
#include "render/kit/ui_rect.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/ui_layout.h"
#include "rules/item_rolls.h"

namespace halcyra {

struct GameClient;

// A colour of the rules' tables as the drawing takes it.
inline Color toColor(const Rgba& c) {
    return {c.r, c.g, c.b, c.a};
}

// Which part of a rectangle a text takes, as fractions of its width and height.
struct RectFraction {
    float x, y, width, height;
};
inline UiRect subRect(const UiRect& r, const RectFraction& f) {
    return subRect(r, f.x, f.y, f.width, f.height);
}

void drawTextInRect(GameClient* client, std::string_view text, const UiRect& rect,
                    const RectFraction& fraction, TextStyle style, const Color& colour,
                    TextAlign align, bool wrap);
// The same for one line, made smaller where at the UI scale it would be wider or taller than its
// box: a long name keeps its end, and a line never runs into what lies under its box.
void drawTextShrunkToFit(GameClient* client, std::string_view text, const UiRect& rect,
                         const RectFraction& fraction, TextStyle style, const Color& colour,
                         TextAlign align);
void drawCircle2D(GameClient* client, Vec2 centre, float radius, const Color& colour,
                  float strokeWidth);
void drawOverlayCircle(GameClient* client, Vec2 centre, float radius, float strokeWidth,
                       const Color& colour);
void drawLine2D(GameClient* client, Vec2 from, Vec2 to, float width, const Color& colour);
void drawPolygon2D(GameClient* client, std::span<const Vec2> points, const Color& colour,
                   float strokeWidth);
// A stroke width of 0 fills the rectangle.
void drawRectOutline2D(GameClient* client, const UiRect& rect, const Color& colour,
                       float strokeWidth);
void drawRingGauge(GameClient* client, Vec2 centre, float radius, float width, float fraction,
                   const Color& fillColour, const Color& trackColour);
void drawScaledLabel(GameClient* client, std::string_view label, Vec2 anchor, float zoom,
                     const Color& colour);

}  // namespace halcyra
