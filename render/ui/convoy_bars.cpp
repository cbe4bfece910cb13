/*
 * Draws two kinds of horizontal bar from plain numbers and keeps nothing between calls. The stat
 * bar's text and the progress bar's fill are worked out in functions that draw nothing; the
 * drawing functions call them and paint from back to front. The stat bar is laid out in fractions
 * of its panel, the progress bar in pixels around a point. Fractions are clamped to 0 to 1 before
 * they scale a width, so a fill stays within its bar.
 */
#include "render/ui/convoy_bars.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

namespace {

// Stat bar, in fractions of the panel.
constexpr float kStatBarLeft = 0.035f;
constexpr float kStatBarWidth = 0.93f;
constexpr float kStatBarHeight = 0.17f;
// The zero top is only a filler: drawConvoyStatBar puts the caller's row there before it draws.
constexpr RectFraction kStatTextBox{0.055f, 0.0f, 0.89f, kStatBarHeight};
constexpr Color kStatBarBackground{0.004f, 0.012f, 0.027f, 0.9f};
constexpr float kStatFillAlpha = 0.24f;

// Progress bar, in pixels.
constexpr float kProgressFallbackValue = 0.5f;
constexpr Color kProgressPrimary{0.12f, 0.62f, 1.0f, 1.0f};
constexpr Color kProgressHealthy{0.25f, 1.0f, 0.35f, 1.0f};
constexpr Color kProgressWorn{1.0f, 0.65f, 0.08f, 1.0f};
constexpr Color kProgressCritical{1.0f, 0.12f, 0.08f, 1.0f};
constexpr Color kProgressFrame{0.002f, 0.008f, 0.018f, 0.95f};
constexpr Color kProgressTrackPrimary{0.015f, 0.07f, 0.13f, 0.95f};
constexpr Color kProgressTrackSecondary{0.11f, 0.018f, 0.012f, 0.95f};
constexpr float kProgressBarHeight = 5.0f;
constexpr float kProgressHighlightHeight = 2.0f;
constexpr float kProgressFrameMargin = 2.0f;
constexpr float kProgressFillShade = 0.55f;

void fillBar(GameClient* client, float x, float y, float width, float height, const Color& colour) {
    const std::array<Vec2, 4> corners = {
        {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}};
    drawPolygon2D(client, corners, colour, 0.0f);
}

// A figure as a whole number: no number shows 0, and nothing overflows the integer.
long long shownWhole(float v) {
    // Casting a float that is out of the integer's range is undefined, so the clamp comes first.
    // An infinite figure shows as 0 too, not as the limit.
    constexpr float kLimit = 1.0e9f;
    return std::isfinite(v) ? static_cast<long long>(std::clamp(v, -kLimit, kLimit)) : 0;
}

}  // namespace

ConvoyStatBarText convoyStatBarText(std::string_view name, float value, float maximum) {
    ConvoyStatBarText text;
    // The name is a view that need not end in a zero byte, so its length goes along as the
    // precision. Rounding the value up keeps a small remainder visible: 0.2 of 80.9 reads 1 / 80.
    text.format("%.*s  %lld / %lld", static_cast<int>(name.size()), name.data(),
                shownWhole(std::ceil(value)), shownWhole(std::trunc(maximum)));
    return text;
}

void drawConvoyStatBar(GameClient* client, const UiRect& panel, std::string_view name, float value,
                       float maximum, float row, const Color& colour) {
    const float x = panel.x + kStatBarLeft * panel.width;
    const float y = panel.y + row * panel.height;
    const float width = kStatBarWidth * panel.width;
    const float height = kStatBarHeight * panel.height;
    fillBar(client, x, y, width, height, kStatBarBackground);
    const float fraction = std::clamp(value / std::max(maximum, 1.0f), 0.0f, 1.0f);
    // A value that is no number passes through the clamp and fails this test, so only the
    // background is drawn.
    if (fraction > 0)
        fillBar(client, x, y, width * fraction, height,
                Color{colour.r, colour.g, colour.b, kStatFillAlpha});
    RectFraction text = kStatTextBox;
    text.y = row;
    drawTextInRect(client, convoyStatBarText(name, value, maximum).view(), panel, text,
                   TextStyle::Regular12, colour, TextAlign::Leading, false);
}

EscortProgressFill escortProgressFill(float value, float maximum, float fallbackValue,
                                      float fallbackMaximum) {
    EscortProgressFill fill;
    // The tests are negated so that a value or maximum that is no number also takes the fallback.
    // With 0.4 of 100 and a fallback of 30 of 100, the result is fraction 0.3, secondary, in the
    // worn colour.
    if (!(maximum > 0) || !(value > kProgressFallbackValue)) {
        value = fallbackValue;
        maximum = fallbackMaximum;
        fill.secondary = true;
    }
    fill.fraction = maximum > 0 ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
    if (!fill.secondary)
        fill.colour = kProgressPrimary;
    else if (fill.fraction > 0.55f)
        fill.colour = kProgressHealthy;
    else if (fill.fraction > 0.25f)
        fill.colour = kProgressWorn;
    else
        fill.colour = kProgressCritical;
    return fill;
}

void drawEscortProgressBar(GameClient* client, Vec2 point, float value, float maximum,
                           float fallbackValue, float fallbackMaximum, float width) {
    const EscortProgressFill fill =
        escortProgressFill(value, maximum, fallbackValue, fallbackMaximum);
    const float left = point.x - 0.5f * width;
    // The frame goes first, since the track must cover its middle: a width of 40 gives a frame of
    // 44 by 9 pixels around a track of 40 by 5.
    drawFilledRect(client, {left - kProgressFrameMargin, point.y - kProgressFrameMargin},
                   width + 2 * kProgressFrameMargin, kProgressBarHeight + 2 * kProgressFrameMargin,
                   kProgressFrame);
    drawFilledRect(client, {left, point.y}, width, kProgressBarHeight,
                   fill.secondary ? kProgressTrackSecondary : kProgressTrackPrimary);
    if (!(fill.fraction > 0)) return;
    const Color& c = fill.colour;
    // The darkened fill covers the whole height, then the top 2 of the 5 pixels are painted over
    // in the full colour.
    drawFilledRect(
        client, {left, point.y}, width * fill.fraction, kProgressBarHeight,
        Color{kProgressFillShade * c.r, kProgressFillShade * c.g, kProgressFillShade * c.b, c.a});
    drawFilledRect(client, {left, point.y}, width * fill.fraction, kProgressHighlightHeight, c);
}

}  // namespace halcyra
