/*
 * Draws the widgets that screens share, from window frames and tabs to dropdown lists, pagers,
 * badges, radial menu segments and text fields. Callers hand in the rectangle and the current
 * state on each call; nothing about a widget is remembered here, and the thread-local strings are
 * only reusable buffers. Hover, where a function works it out itself, comes from the client's
 * mouse position, and animation comes from clientClock. Shapes and texts go to the client's
 * drawing helpers and its text overlay. Within a function the order of calls matters, because
 * later shapes are laid over earlier ones to leave borders and highlights.
 */
#include "render/ui/ui_widgets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "client/game_client.h"
#include "client/text_field.h"
#include "render/kit/text_overlay.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kSoft{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kEdge{0.40f, 0.44f, 0.48f, 0.48f};
constexpr Color kRed{1.0f, 0.32f, 0.22f, 1.0f};
// Indexed by the scheme number of drawStatusBadge, which clamps to 0 to 2; a further scheme needs
// that clamp widened as well.
constexpr std::array<Color, 3> kBadgeSchemes = {{kCyan, {1.0f, 0.72f, 0.20f, 1.0f}, kRed}};

// Only the colour channels are multiplied. The alpha is replaced, so the alpha of the source
// colour is lost.
Color scaled(const Color& c, float k, float alpha) {
    return {c.r * k, c.g * k, c.b * k, alpha};
}

void rect(GameClient* client, float x, float y, float w, float h, const Color& c) {
    drawFilledRect(client, {x, y}, w, h, c);
}

// Fills a quarter disc with eight flat triangles, starting at angle a. As y grows downwards,
// increasing angles run clockwise on screen. Each slice takes the blend at its middle, from 1/16
// to 15/16, so neither end colour appears pure.
void fillQuarterFan(GameClient* client, Vec2 c, float a, float k, const Color& from,
                    const Color& to) {
    for (int i = 0; i < 8; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / 8.0f;
        const Color col{from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f,
                        from.b + (to.b - from.b) * f, from.a + (to.a - from.a) * f};
        const float a0 = a + static_cast<float>(i) * kPi / 16.0f;
        const float a1 = a + static_cast<float>(i + 1) * kPi / 16.0f;
        drawTriangle(client, c, {c.x + std::cos(a0) * k, c.y + std::sin(a0) * k},
                     {c.x + std::cos(a1) * k, c.y + std::sin(a1) * k}, col);
    }
}

// The band lies wholly outside r. The four sides stop at the corners and quarter fans fill the
// gaps, each blending from one side's colour to the next in clockwise order. Sides and fans do not
// overlap, which matters for translucent colours: an overlap would show as a darker patch.
void drawFrameBand(GameClient* client, const UiRect& r, float k, const Color& top,
                   const Color& right, const Color& bottom, const Color& left) {
    const float x = r.x, y = r.y, w = r.width, h = r.height, rx = x + w, by = y + h;
    rect(client, x, y - k, w, k, top);
    rect(client, rx, y, k, h, right);
    rect(client, x, by, w, k, bottom);
    rect(client, x - k, y, k, h, left);
    fillQuarterFan(client, {x, y}, kPi, k, left, top);
    fillQuarterFan(client, {rx, y}, 1.5f * kPi, k, top, right);
    fillQuarterFan(client, {rx, by}, 0.0f, k, right, bottom);
    fillQuarterFan(client, {x, by}, 0.5f * kPi, k, bottom, left);
}

// dx and dy are -1 or 1 and point away from the frame, so both arms reach outwards from the
// corner. They cross in an m by m square, and the dot sits near its middle, at 0.55 m along each
// axis. The arms are opaque, so the crossing does not show.
void drawFrameCorner(GameClient* client, Vec2 corner, float dx, float dy, const Color& colour,
                     float length, float m, float dot) {
    const Color dark{0.11f, 0.13f, 0.17f, 1.0f};
    const float hx = dx < 0 ? corner.x - length : corner.x;
    const float hy = dy < 0 ? corner.y - m : corner.y;
    rect(client, hx, hy, length, m, dark);
    const float vx = dx < 0 ? corner.x - m : corner.x;
    const float vy = dy < 0 ? corner.y - length : corner.y;
    rect(client, vx, vy, m, length, dark);
    const Vec2 c{corner.x + 0.55f * m * dx, corner.y + 0.55f * m * dy};
    drawFilledDisc(client, c, dot, {0.015f, 0.02f, 0.03f, 1.0f}, 8);
    drawFilledDisc(client, c, 0.48f * dot, colour, 8);
}

bool mouseIn(const GameClient* client, const UiRect& r) {
    return rectContains(r, static_cast<float>(client->mouseX), static_cast<float>(client->mouseY));
}

}  // namespace

// Each thickness has its own limits besides those of s, so they stop growing at different heights.
// A height of 900 gives 1, 6, 1.05 and 1.35; from 1350 up s is 1.5 and the others are held at 8,
// 1.5 and 1.8.
ScreenFrameMetrics screenFrameMetrics(float h) {
    const float s = std::clamp(h / 900.0f, 0.8f, 1.5f);
    return {s, std::clamp(6.0f * s, 5.0f, 8.0f), std::clamp(1.05f * s, 0.9f, 1.5f),
            std::clamp(1.35f * s, 1.1f, 1.8f)};
}

// Finds the visible part of a glint that runs along the top edge and starts again. Both outputs
// are written even when the result is false, and then they hold no drawable span.
bool screenFrameScanSpan(float x, float w, float h, float clock, float* from, float* to) {
    const ScreenFrameMetrics fm = screenFrameMetrics(h);
    const float b = std::clamp(70.0f * fm.s, 54.0f, 104.0f);
    // The glint travels its own length plus the width, so it enters and leaves completely. With w
    // = 930 and h = 900 it is 70 long and the cycle is 1000: at clock 10 it covers x + 390 to x +
    // 460, and at clock 0 it is still outside and the result is false.
    const float p = std::fmod(clock * 46.0f, b + w) + x - b;
    *from = std::max(p, x);
    *to = std::min(p + b, x + w);
    return *to > *from;
}

// Paints from the back to the front: rim, band, hairlines, accent strips, corner brackets and last
// the moving glint. All of it lies outside r, so the caller must leave room around the rectangle
// for the band, the rim and the brackets.
void drawScreenFrame(GameClient* client, const UiRect& r) {
    const float x = r.x, y = r.y, w = r.width, h = r.height, right = x + w, bottom = y + h;
    const ScreenFrameMetrics fm = screenFrameMetrics(h);
    const float s = fm.s, m = fm.band, t = fm.hairline, v = fm.bar;
    const Color rim{0.003f, 0.004f, 0.01f, 0.94f};
    // The rim is a wider band laid down first. The next band covers all but its outer 1.5 to 3
    // pixels, which remain as a dark outline.
    drawFrameBand(client, r, m + std::clamp(2.0f * s, 1.5f, 3.0f), rim, rim, rim, rim);
    drawFrameBand(client, r, m, {0.075f, 0.085f, 0.105f, 0.98f}, {0.035f, 0.041f, 0.057f, 0.99f},
                  {0.025f, 0.030f, 0.045f, 0.99f}, {0.055f, 0.065f, 0.085f, 0.99f});
    const Color light{0.8f, 0.84f, 0.87f, 0.96f};
    // The outer hairlines are lighter at the top and left and almost black at the right and
    // bottom, which makes the band look raised. The light lines after them mark its inner edge.
    rect(client, x, y - m, w, t, {0.35f, 0.38f, 0.43f, 0.9f});
    rect(client, x - m, y, t, h, {0.28f, 0.32f, 0.38f, 0.9f});
    rect(client, right + m - t, y, t, h, {0.015f, 0.02f, 0.032f, 1.0f});
    rect(client, x, bottom + m - t, w, t, {0.012f, 0.017f, 0.028f, 1.0f});
    rect(client, x, y - t, w, t, light);
    rect(client, x - t, y, t, h, {0.68f, 0.73f, 0.78f, 0.94f});
    rect(client, right, y, t, h, light);
    rect(client, x, bottom, w, t, light);
    const float u = 0.52f * m;
    rect(client, x, y - u, w, v, {0.12f, 0.16f, 0.21f, 0.8f});
    rect(client, x - u, y, v, h, {0.1f, 0.14f, 0.2f, 0.75f});
    // Strip lengths follow the frame within limits: a width of 1000 gives 180 and 55, while 1920
    // reaches the caps of 320 and 92. Long strips sit at the top left and bottom right, short ones
    // at the other two corners.
    const float L = std::clamp(0.18f * w, 120.0f, 320.0f);
    const float S = std::clamp(0.055f * w, 42.0f, 92.0f);
    const float V = std::clamp(0.17f * h, 70.0f, 150.0f);
    const Color cyan{0.2205f, 0.86f, 1.0f, 0.98f};
    const Color grey{0.72f, 0.78f, 0.84f, 0.8f};
    const Color violet{0.7f, 0.34f, 1.0f, 0.96f};
    rect(client, x + 2 * m, y - m + t, L, v, cyan);
    rect(client, right - 2 * m - S, y - m + t, S, v, grey);
    rect(client, x + 2 * m, bottom + m - t - v, S, v, grey);
    rect(client, right - 2 * m - L, bottom + m - t - v, L, v, violet);
    rect(client, x - m + t, y + 2 * m, v, V, cyan);
    rect(client, right + m - t - v, bottom - 2 * m - V, v, V, violet);
    const float bracket = std::clamp(12.0f * s, 10.0f, 17.0f);
    const float dot = std::clamp(2.0f * s, 1.6f, 2.8f);
    drawFrameCorner(client, {x, y}, -1, -1, cyan, bracket, m, dot);
    drawFrameCorner(client, {right, y}, 1, -1, grey, bracket, m, dot);
    drawFrameCorner(client, {right, bottom}, 1, 1, violet, bracket, m, dot);
    drawFrameCorner(client, {x, bottom}, -1, 1, grey, bracket, m, dot);
    float from = 0, to = 0;
    // Drawn last because it lies exactly on the light inner hairline of the top edge and has to
    // cover it.
    if (screenFrameScanSpan(x, w, h, client->clientClock, &from, &to))
        rect(client, from, y - t, to - from, t, {0.82f, 0.96f, 1.0f, 0.88f});
}

// Selection takes precedence over hovering in the fill, and hovering changes nothing else. The
// caller decides both flags; the mouse is not read here.
void drawTabButton(GameClient* client, const UiRect& r, std::string_view label,
                   std::string_view sublabel, bool selected, bool hovered) {
    const Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    client->textOverlay.addPolygon(p, 4, 0.0f,
                                   selected  ? Color{0.004f, 0.012f, 0.027f, 0.90f}
                                   : hovered ? Color{0.14f, 0.15f, 0.17f, 1.0f}
                                             : Color{0.008f, 0.027f, 0.052f, 0.78f});
    drawFilledRect(client, {r.x, r.y}, r.width, std::max(0.055f * r.height, 1.0f),
                   selected ? kCyan : kEdge);
    // A selected tab has no line at the bottom, so it is not closed off from what lies below it.
    if (!selected) drawFilledRect(client, {r.x, r.y + r.height - 1}, r.width, 1, kEdge);
    const bool sub = !sublabel.empty();
    // With a sublabel the label moves to the band from 8% to 57% of the height, leaving 60% to 88%
    // for the second line; without one it uses the full height.
    drawTextInRect(
        client, label, r,
        sub ? RectFraction{0.03f, 0.08f, 0.94f, 0.49f} : RectFraction{0.03f, 0, 0.94f, 1},
        TextStyle::Regular12, selected ? kBright : Color{0.58f, 0.88f, 0.92f, 1.0f},
        TextAlign::Centre, false);
    if (sub)
        drawTextInRect(client, sublabel, r, {0.03f, 0.6f, 0.94f, 0.28f}, TextStyle::Regular12,
                       kSoft, TextAlign::Centre, false);
}

// The rows share the height from 18% to 98%, below the titles, and each fills 92% of its step.
// Four rows in a list 200 high have a step of 40: they are 36.8 high and the first starts 36 below
// the top. A count of zero is treated as one to avoid dividing by it.
UiRect dropdownRowRect(const UiRect& r, int32_t row, int32_t count) {
    const float f = 0.8f / static_cast<float>(std::max(count, 1));
    return {r.x + 0.04f * r.width, r.y + r.height * (static_cast<float>(row) * f + 0.18f),
            0.92f * r.width, 0.92f * f * r.height};
}

void drawDropdownList(GameClient* client, const UiRect& r, std::string_view title,
                      std::string_view subtitle, std::span<const DropdownOption> options,
                      uint32_t selectedBits, int32_t pressedRow) {
    // Flushing first gets earlier layers out before the list is queued, so that the list covers
    // them.
    flushAllLayers(client);
    TextOverlay& o = client->textOverlay;
    const Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    o.addPolygon(p, 4, 0.0f, {0.018f, 0.020f, 0.023f, 0.97f});
    o.addPolygon(p, 4, 1.0f, kEdge);
    drawTextInRect(client, title, r, {0.05f, 0.02f, 0.9f, 0.075f}, TextStyle::Semibold14, kCyan,
                   TextAlign::Leading, false);
    if (!subtitle.empty())
        drawTextInRect(client, subtitle, r, {0.05f, 0.1f, 0.9f, 0.05f}, TextStyle::Regular12,
                       kMuted, TextAlign::Leading, false);
    const int32_t n = static_cast<int32_t>(options.size());
    const float scale = uiScale(client);
    for (int32_t i = 0; i < n; ++i) {
        const UiRect row = dropdownRowRect(r, i, n);
        // pressedRow counts from 1, so 0 means that no row is pressed. A pressed row stays pressed
        // wherever the mouse is.
        const ButtonState state = pressedRow == i + 1    ? ButtonState::Pressed
                                  : mouseIn(client, row) ? ButtonState::Hover
                                                         : ButtonState::Normal;
        // The button gets an empty label because the row's own label and count are placed
        // separately, at opposite ends.
        drawButton(client, row, "", ButtonStyle::RoundedRow, state, 0.0f, scale, true, 1.0f, {});
        // An option is ticked only when all of its bits are set: bits 6 with a selection of 2
        // stays unticked. An option with no bits is ticked whatever the selection.
        const bool selected = (options[i].bits & selectedBits) == options[i].bits;
        const UiRect box{row.x + 0.035f * row.width, row.y + 0.27f * row.height, 0.055f * row.width,
                         0.46f * row.height};
        const Color mark = selected ? kCyan : kMuted;
        const Vec2 q[4] = {{box.x, box.y},
                           {box.x + box.width, box.y},
                           {box.x + box.width, box.y + box.height},
                           {box.x, box.y + box.height}};
        o.addPolygon(q, 4, 1.0f, mark);
        if (selected) {
            // A margin of 22% on each side and a mark of 56% add up to the whole box, so the mark
            // is centred.
            const UiRect in{box.x + 0.22f * box.width, box.y + 0.22f * box.height,
                            0.56f * box.width, 0.56f * box.height};
            const Vec2 e[4] = {{in.x, in.y},
                               {in.x + in.width, in.y},
                               {in.x + in.width, in.y + in.height},
                               {in.x, in.y + in.height}};
            o.addPolygon(e, 4, 0.0f, kCyan);
        }
        // Digits have no letters to raise, so the count is the same in capitals.
        char digits[16];
        // to_chars writes no terminating zero, so the length has to come from the end pointer it
        // returns.
        const std::string_view count(
            digits,
            static_cast<size_t>(
                std::to_chars(digits, digits + sizeof(digits), options[i].count).ptr - digits));
        std::string_view label = options[i].label;
        if (o.uppercaseLabels) {
            thread_local std::string upper;  // keeps its capacity between frames
            uppercaseKeepingUnits(label, &upper);
            // label now views the shared buffer, which the next row overwrites, so it must not be
            // kept beyond this row.
            label = upper;
        }
        o.addText(label, {row.x + 0.13f * row.width, row.y, 0.65f * row.width, row.height},
                  TextStyle::Regular12, TextAlign::Leading, selected ? kBright : kMuted, scale,
                  false);
        o.addText(count, {row.x + 0.79f * row.width, row.y, 0.16f * row.width, row.height},
                  TextStyle::Regular12, TextAlign::Trailing, {0.58f, 0.88f, 0.92f, 1.0f}, scale,
                  false);
    }
}

// pageIndex counts from 0 and the text from 1. An index out of range is pulled in, so index 7 of 3
// pages reads "Page 3/3", and a count of zero or less reads "Page 1/1".
std::string pagerText(int32_t pageIndex, int32_t pageCount) {
    const int32_t p = pageCount < 2 ? 0 : std::clamp(pageIndex, 0, pageCount - 1);
    const int32_t n = std::max(pageCount, 1);
    return "Page " + std::to_string(p + 1) + "/" + std::to_string(n);
}

void drawPager(GameClient* client, const UiRect& r, int32_t pageIndex, int32_t pageCount,
               bool forceEnabled, bool lightStyle) {
    // The same clamping as in pagerText. The two must agree, or the arrows would be enabled for a
    // different page from the one shown.
    const int32_t p = pageCount < 2 ? 0 : std::clamp(pageIndex, 0, pageCount - 1);
    const int32_t n = std::max(pageCount, 1);
    const ButtonStyle style = lightStyle ? ButtonStyle::LightFace : ButtonStyle::ChamferedSteel;
    const float reference = letterboxRect(client).height;
    const UiRect back{r.x, r.y, 0.16f * r.width, r.height};
    const UiRect next{r.x + 0.84f * r.width, r.y, 0.16f * r.width, r.height};
    // forceEnabled keeps both arrows live on the first and last page, as a pager that wraps round
    // needs, but a single page still disables them.
    const bool backOn = pageCount > 1 && (forceEnabled || p > 0);
    const bool nextOn = pageCount > 1 && (forceEnabled || p + 1 < n);
    auto state = [&](const UiRect& b, bool on) {
        return !on                  ? ButtonState::Disabled
               : mouseIn(client, b) ? ButtonState::Hover
                                    : ButtonState::Normal;
    };
    drawButton(client, back, "<", style, state(back, backOn), reference, 0.0f, true, 1.0f, {});
    drawButton(client, next, ">", style, state(next, nextOn), reference, 0.0f, true, 1.0f, {});
    // "Page N/M" stays within the string's own small buffer: no allocation.
    drawTextInRect(client, pagerText(pageIndex, pageCount), r, {0.18f, 0, 0.64f, 1.0f},
                   TextStyle::Regular12,
                   lightStyle ? Color{0.7f, 0.81f, 0.86f, 1.0f} : Color{0.58f, 0.88f, 0.92f, 1.0f},
                   TextAlign::Centre, false);
}

// Builds the badge from a shadow, a tinted plate and a dark plate inset by k, so that the tint
// remains as a border. An unknown scheme falls to the nearest of the three colours.
void drawStatusBadge(GameClient* client, const UiRect& r, std::string_view text, int32_t scheme,
                     float referenceHeight) {
    const Color C = kBadgeSchemes[static_cast<size_t>(std::clamp(scheme, 0, 2))];
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    const float k = std::max(0.045f * h, 1.0f);
    rect(client, x + 0.06f * h, y + 0.1f * h, w, h, {0.002f, 0.004f, 0.01f, 0.76f});
    rect(client, x, y, w, h, scaled(C, 0.13f, 0.96f));
    rect(client, x + k, y + k, w - 2 * k, h - 2 * k, {0.006f, 0.018f, 0.03f, 0.98f});
    // The upper line pulses between 0.56 and 1 of the colour, about once in 1.5 units of the
    // clock. drawRingIcon uses the same rate, so line and icon beat together.
    const float e = 0.78f + 0.22f * std::sin(client->clientClock * 4.2f);
    drawThickLine(client, {x + 0.18f * h, y + k}, {x + 0.58f * w, y + k}, k, scaled(C, e, 1.0f));
    drawThickLine(client, {x + 0.42f * w, y + h - k}, {x + w - 0.18f * h, y + h - k}, k,
                  scaled(C, 0.68f, 1.0f));
    drawRingIcon(client, {x + 0.55f * h, y + 0.5f * h}, 0.19f * h, C, scheme == 0 ? 0.6f : 1.7f,
                 true);
    // The text starts to the right of the icon and stops a quarter of the height before the edge:
    // in a badge 300 by 40 it runs from 43.2 to 290. The badge must be wider than 1.33 times its
    // height to leave it any room.
    client->textOverlay.addScaledText(text, {x + 1.08f * h, y, w - 1.33f * h, h},
                                      TextStyle::Regular15, TextAlign::Leading,
                                      {C.r, C.g, C.b, 1.0f}, referenceHeight);
}

// Layers a halo, a ring, four turning ticks and a core. spin is in radians per unit of the clock.
// Without pulse the brightness stays at 0.48 instead of moving between 0.44 and 1.
void drawRingIcon(GameClient* client, Vec2 c, float r, const Color& C, float spin, bool pulse) {
    const float clock = client->clientClock;
    const float e = pulse ? 0.72f + 0.28f * std::sin(clock * 4.2f) : 0.48f;
    drawFilledDisc(client, c, 1.32f * r, scaled(C, 0.2f, 0.24f * e), 20);
    drawRing(client, c, r, 1.05f, scaled(C, 0.55f, 0.58f), 20);
    const float half = std::max(0.2f * r, 1.0f) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        // The ticks are a quarter turn apart. Each is a straight bar between two points of the
        // ring, 0.24 radians either side of its middle, made of two triangles, with a small disc
        // at the middle.
        const float a = static_cast<float>(i) * kPi / 2.0f + clock * spin;
        const Vec2 p0{c.x + r * std::cos(a - 0.24f), c.y + r * std::sin(a - 0.24f)};
        const Vec2 p1{c.x + r * std::cos(a + 0.24f), c.y + r * std::sin(a + 0.24f)};
        const Vec2 n = normalize2({-(p1.y - p0.y), p1.x - p0.x});
        const Vec2 o{n.x * half, n.y * half};
        const Color tick = scaled(C, e, 1.0f);
        drawTriangle(client, {p0.x - o.x, p0.y - o.y}, {p1.x - o.x, p1.y - o.y},
                     {p1.x + o.x, p1.y + o.y}, tick);
        drawTriangle(client, {p0.x - o.x, p0.y - o.y}, {p1.x + o.x, p1.y + o.y},
                     {p0.x + o.x, p0.y + o.y}, tick);
        drawFilledDisc(client, {c.x + r * std::cos(a), c.y + r * std::sin(a)}, 0.16f * r, C, 8);
    }
    // The dark disc comes after the ticks and clears the centre of the halo, so that the two
    // bright dots stand out.
    drawFilledDisc(client, c, 0.52f * r, {0.015f, 0.02f, 0.03f, 1.0f}, 16);
    drawFilledDisc(client, c, 0.3f * r, scaled(C, e, 1.0f), 14);
    drawFilledDisc(client, c, 0.11f * r, kBright, 10);
}

// Radii are fractions of the menu's width alone, so the ring stays circular in a menu that is not
// square. Tone 2 replaces the caller's colour with red.
void drawRadialMenuSegment(GameClient* client, const UiRect& menu, const RadialSegment& s,
                           int32_t tone, ButtonState state, const Color& colour) {
    const Color C = tone == 2 ? kRed : colour;
    const float cx = menu.x + menu.width * 0.5f, cy = menu.y + menu.height * 0.5f;
    const float w = menu.width;
    const bool disabled = state == ButtonState::Disabled;
    const bool lit = state == ButtonState::Hover || state == ButtonState::Highlighted ||
                     state == ButtonState::Pressed;
    const float l = lit ? 0.9f : 0.65f;
    const Color rim = disabled ? kMuted
                               : Color{0.40f + (C.r - 0.40f) * l, 0.44f + (C.g - 0.44f) * l,
                                       0.48f + (C.b - 0.48f) * l, 1.0f};
    const float start = s.centreAngle - s.angularWidth * 0.5f;
    TextOverlay& o = client->textOverlay;
    o.addArc(cx, cy, s.outerRadius * w, s.innerRadius * w, start, s.angularWidth, rim);
    // Sets how far the fill moves from near black towards the colour. Disabled is tested first,
    // and pressed before lit, because pressed also counts as lit.
    const float k = disabled ? 0.05f : state == ButtonState::Pressed ? 0.4f : lit ? 0.29f : 0.18f;
    // The fill is inset by 0.005 of the width at both radii and by 0.014 radians at both ends,
    // leaving the arc beneath as a border, 1.5 pixels wide for a menu of 300. The segment must
    // therefore span more than 0.028 radians.
    o.addArc(cx, cy, (s.outerRadius - 0.005f) * w, (s.innerRadius + 0.005f) * w, start + 0.014f,
             s.angularWidth - 0.028f,
             {0.018f + (C.r - 0.018f) * k, 0.02f + (C.g - 0.02f) * k, 0.023f + (C.b - 0.023f) * k,
              1.0f});
}

std::string textFieldShownText(const TextFieldSpec& field, std::string_view text, float clock) {
    std::string shown;
    textFieldShownText(field, text, clock, &shown);
    return shown;
}

// Refills the caller's string so that its capacity can be reused. It is cleared before text is
// read, so text must not be a view of that same string.
void textFieldShownText(const TextFieldSpec& field, std::string_view text, float clock,
                        std::string* out) {
    std::string& shown = *out;
    shown.clear();
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped: the two bytes C3 A9
    // give a single star.
    if (field.masked) {
        // One star per character, not per byte.
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) shown.push_back('*');
    } else {
        shown.assign(text);
    }
    // The caret shows in the second half of each unit of the clock: 3.2 doubles to 6.4, an even 6,
    // and hides it, while 3.7 gives 7 and shows it. It is appended after masking, so it is not
    // turned into a star.
    if (field.enabled && !field.locked && field.focused &&
        (static_cast<int64_t>(std::floor(clock * 2.0f)) & 1) != 0) {
        shown.push_back('|');
    }
}

// The label is drawn above r, from 0.42 to 0.04 of the height over its top edge, so the caller has
// to keep that space free.
void drawTextField(GameClient* client, const UiRect& r, std::string_view label,
                   std::string_view text, const TextFieldSpec& field, bool emphasise,
                   float referenceHeight, std::string_view hint) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    const bool error = field.invalid != 0, focused = field.focused != 0;
    const bool enabled = field.enabled != 0, locked = field.locked != 0;
    TextOverlay& o = client->textOverlay;
    o.addScaledText(label, {x, y - 0.42f * h, w, 0.38f * h}, TextStyle::Semibold14,
                    TextAlign::Leading,
                    error     ? kRed
                    : focused ? kBright
                              : kSoft,
                    referenceHeight);
    // The first match wins: error, then emphasis, then focus. Emphasis applies only to an enabled,
    // unlocked field without focus, so focusing the field replaces it with the focus colour.
    const Color body = error ? Color{0.08f, 0.0256f, 0.0176f, 0.98f}
                       : emphasise && !focused && enabled && !locked
                           ? Color{0.012f, 0.045f, 0.068f, 0.98f}
                       : enabled && focused ? Color{0.025f, 0.10f, 0.15f, 0.98f}
                       : enabled            ? Color{0.008f, 0.025f, 0.040f, 0.96f}
                                            : Color{0.0044f, 0.01375f, 0.022f, 0.96f};
    drawFilledRect(client, {x, y}, w, h, body);
    // The strip at the left edge ranks error over focus over locked, and a field in none of these
    // states has none.
    if (error || focused || locked) {
        drawFilledRect(client, {x, y}, 0.009f * w, h,
                       error     ? kRed
                       : focused ? kCyan
                                 : Color{0.45f, 0.72f, 0.82f, 1.0f});
    }
    thread_local std::string shown;  // keeps its capacity between frames
    textFieldShownText(field, text, client->clientClock, &shown);
    // A hint narrows the text to end at 70.5% of the width, short of the hint's start at 73%;
    // without one the text runs to 97.5%.
    o.addScaledText(shown, {x + 0.025f * w, y, hint.empty() ? 0.95f * w : 0.68f * w, h},
                    TextStyle::Regular21, TextAlign::Leading, enabled ? kBright : kMuted,
                    referenceHeight);
    if (!hint.empty())
        o.addScaledText(hint, {x + 0.73f * w, y, 0.24f * w, h}, TextStyle::Semibold14,
                        TextAlign::Trailing, kSoft, referenceHeight);
}

// The line along the top has a fixed colour whatever the outline's, and comes second so that it
// covers the outline there. It is 1.5 pixels thick in a 1920 by 1080 window and never thinner than
// 1.
void drawAccentPanel(GameClient* client, const UiRect& r, const Color& colour) {
    // On the overlay, under the texts a panel carries: an unchanged panel repeats from the kept
    // pixels of its flush.
    drawRectOutline2D(client, r, colour, 0.0f);
    client->textOverlay.addLine(r.x, r.y, r.x + r.width, r.y, std::max(uiScale(client), 1.0f),
                                {0.45f, 0.72f, 0.82f, 1.0f});
}

}  // namespace halcyra
