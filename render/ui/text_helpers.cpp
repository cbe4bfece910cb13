/*
 * Works out pixel positions and text scales, then hands each text or shape to client->textOverlay.
 * Two flags on that overlay pick between variants: uppercaseLabels for text in a box,
 * stationLabels for zoomed labels. Boxed text first resolves a fraction of a rectangle, then
 * either keeps the UI scale or shrinks to fit. The shape helpers mostly forward their arguments,
 * and a rectangle goes through the polygon helper. The only state kept here between calls is a
 * per-thread uppercase buffer in each of the two boxed text functions.
 */
#include "render/ui/text_helpers.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

void drawTextInRect(GameClient* client, std::string_view text, const UiRect& rect,
                    const RectFraction& f, TextStyle style, const Color& colour, TextAlign align,
                    bool wrap) {
    TextOverlay& overlay = client->textOverlay;
    const UiRect box{rect.x + rect.width * f.x, rect.y + rect.height * f.y, rect.width * f.width,
                     rect.height * f.height};
    if (overlay.uppercaseLabels) {
        thread_local std::string upper;  // keeps its capacity between frames
        uppercaseKeepingUnits(text, &upper);
        overlay.addText(upper, box, style, align, colour, uiScale(client), wrap);
    } else {
        overlay.addText(text, box, style, align, colour, uiScale(client), wrap);
    }
}

void drawTextShrunkToFit(GameClient* client, std::string_view text, const UiRect& rect,
                         const RectFraction& f, TextStyle style, const Color& colour,
                         TextAlign align) {
    TextOverlay& overlay = client->textOverlay;
    const UiRect box{rect.x + rect.width * f.x, rect.y + rect.height * f.y, rect.width * f.width,
                     rect.height * f.height};
    std::string_view shown = text;
    if (overlay.uppercaseLabels) {
        thread_local std::string upper;  // keeps its capacity between frames
        uppercaseKeepingUnits(text, &upper);
        // The view stays valid after this block because the buffer has thread lifetime; with a
        // plain local it would dangle by the time the text is measured.
        shown = upper;
    }
    // Measured at scale 1: a layout is kept per text, so a steady frame measures from the cache.
    constexpr float kOneLine = 1.0e6f;
    // Measured after the uppercase step, since capitals can be wider than the text passed in.
    const float width = overlay.measureTextWidth(shown, style, 1.0f);
    const float height = overlay.measureWrappedHeight(shown, kOneLine, style, 1.0f);
    float scale = uiScale(client);
    if (width > 0.0f) scale = std::min(scale, box.width / width);
    if (height > 0.0f) scale = std::min(scale, box.height / height);
    overlay.addText(shown, box, style, align, colour, scale, false);
}

void drawCircle2D(GameClient* client, Vec2 centre, float radius, const Color& colour,
                  float strokeWidth) {
    client->textOverlay.addCircle(centre.x, centre.y, radius, strokeWidth, colour);
}

// Differs from drawCircle2D only in the order of the last two arguments.
void drawOverlayCircle(GameClient* client, Vec2 centre, float radius, float strokeWidth,
                       const Color& colour) {
    client->textOverlay.addCircle(centre.x, centre.y, radius, strokeWidth, colour);
}

void drawLine2D(GameClient* client, Vec2 from, Vec2 to, float width, const Color& colour) {
    client->textOverlay.addLine(from.x, from.y, to.x, to.y, width, colour);
}

void drawPolygon2D(GameClient* client, std::span<const Vec2> points, const Color& colour,
                   float strokeWidth) {
    // The overlay copies the points into its queue.
    client->textOverlay.addPolygon(points.data(), points.size(), strokeWidth, colour);
}

void drawRectOutline2D(GameClient* client, const UiRect& r, const Color& colour,
                       float strokeWidth) {
    // The corners run round the perimeter; swapping two neighbours would cross the edges.
    const std::array<Vec2, 4> corners = {
        {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}};
    drawPolygon2D(client, corners, colour, strokeWidth);
}

void drawRingGauge(GameClient* client, Vec2 centre, float radius, float width, float fraction,
                   const Color& fillColour, const Color& trackColour) {
    TextOverlay& overlay = client->textOverlay;
    // The track goes in before the fill and is 2 scaled pixels wider, so it still shows beside a
    // full ring.
    overlay.addCircle(centre.x, centre.y, radius, width + 2.0f * uiScale(client), trackColour);
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    if (f > 0.0f) overlay.addProgressRing(centre.x, centre.y, radius, width, f, fillColour);
}

void drawScaledLabel(GameClient* client, std::string_view label, Vec2 anchor, float zoom,
                     const Color& colour) {
    TextOverlay& overlay = client->textOverlay;
    const float clientWidth = static_cast<float>(client->clientWidth);
    if (overlay.stationLabels) {
        const float r = letterboxRect(client).height;
        // Zoom relative to a 900 pixel high letterbox, so the style thresholds hold across
        // resolutions: zoom 2.0 at height 1800 gives 1.0, which selects Semibold14.
        const float z = zoom / std::max(r / 900.0f, 0.01f);
        const TextStyle style = z >= 2.1f    ? TextStyle::Bold26
                                : z >= 1.28f ? TextStyle::Regular16
                                : z >= 0.96f ? TextStyle::Semibold14
                                             : TextStyle::Regular14;
        const float k = r >= 1620.0f ? 3.0f : r >= 900.0f ? 1.5f : 1.0f;
        const float f = kTextStyles[static_cast<size_t>(style)].size * k;
        // Width is estimated from the char count, not measured: 10 chars at f = 24 give 195.6. It
        // is cut 8 pixels short of the client's right edge but never below 40.
        const float width =
            std::min(std::max(f * static_cast<float>(label.size()) * 0.74f + 18.0f, 40.0f),
                     std::max(clientWidth - anchor.x - 8.0f, 40.0f));
        overlay.addScaledText(label, {anchor.x, anchor.y - 0.22f * f, width, 1.55f * f}, style,
                              TextAlign::Leading, colour, r);
        return;
    }
    // The floor keeps the text scale and box height above zero when zoom is zero or negative.
    const float z = std::max(zoom * 0.8f, 0.01f);
    overlay.addText(label,
                    {anchor.x, anchor.y - 12.0f * z * 0.14f, std::max(clientWidth - anchor.x, 1.0f),
                     12.0f * z * 1.45f},
                    TextStyle::Regular12, TextAlign::Leading, colour, z, false);
}

}  // namespace halcyra
