/*
 * Turns rectangles in window pixels into the casino's shared shapes, queued as polygons, lines and
 * text on the client's text overlay. Rounded shapes all go through one outline builder, so a
 * panel, a button face and a bare frame get their corners by the same rule. The panel and the
 * button face are stacks of such shapes queued back to front, which makes the order of calls
 * inside them matter. Nothing here keeps state between calls or flushes the overlay; that is left
 * to the caller.
 */
#include "frontend/casino/casino_draw_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/game_client.h"
#include "render/kit/text_overlay.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.14159265f;

// Rounded corners: a quarter circle in steps of pi/16, its radius a share of the letterbox
// height, but never more than a share of the shape's shorter side so small buttons stay buttons.
constexpr int kCornerPoints = 9;
constexpr int kRoundedPoints = 4 * kCornerPoints;
// Nine points span eight steps, and 8 * pi/16 is exactly the quarter turn. Change the point count
// and this step has to change with it, or the arcs no longer meet the straight edges.
constexpr float kCornerStep = kPi / 16.0f;
constexpr float kCornerLetterboxShare = 0.018f;
constexpr float kCornerSideShare = 0.16f;

constexpr int kEllipsePoints = 96;
constexpr float kEllipseOutlineShare = 0.012f;

// The panel: a gold frame scaled with the UI, an inset fill framed thinly in dim gold.
constexpr float kPanelFrameScale = 1.4f;
constexpr float kPanelInsetX = 0.008f;
constexpr float kPanelInsetY = 0.012f;
constexpr float kPanelInnerFrame = 1.0f;

// The button face.
constexpr Color kCasinoFeltBright{0.07f, 0.32f, 0.2f, 1.0f};
constexpr float kButtonShadowDrop = 0.07f;
constexpr float kButtonFrameShare = 0.025f;
constexpr float kButtonTopLineY = 0.10f;
constexpr float kButtonTopLineFrom = 0.09f;
constexpr float kButtonTopLineTo = 0.91f;
constexpr float kButtonTopLineWidth = 1.0f;
constexpr RectFraction kButtonLabel{0.04f, 0.0f, 0.92f, 1.0f};

using RoundedPoints = std::array<Vec2, kRoundedPoints>;

// Returns 36 points, clockwise from the left end of the top left arc. The radius is the smaller of
// two limits: in a letterbox 900 px high the first is 16.2 px, so a button 40 px high gets 0.16 *
// 40 = 6.4 px, while a shape whose shorter side is above 101.25 px gets the full 16.2.
RoundedPoints roundedOutline(const GameClient* client, const UiRect& r) {
    const float shorter = std::min(r.width, r.height);
    const float radius = std::max(
        0.0f,
        std::min(kCornerLetterboxShare * letterboxRect(client).height, kCornerSideShare * shorter));
    // Corner centres clockwise from the top left, on screen (y down), each swept from the angle
    // where the previous edge arrives.
    const std::array<Vec2, 4> centres = {{{r.x + radius, r.y + radius},
                                          {r.x + r.width - radius, r.y + radius},
                                          {r.x + r.width - radius, r.y + r.height - radius},
                                          {r.x + radius, r.y + r.height - radius}}};
    // With y down, pi points left and 1.5 pi points up, so the first arc runs from the left edge
    // to the top edge. The straight edges are simply the gaps between one arc's last point and the
    // next arc's first, so the angles must stay in the same order as the centres.
    const std::array<float, 4> startAngles = {kPi, 1.5f * kPi, 0.0f, 0.5f * kPi};
    RoundedPoints points{};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i < kCornerPoints; ++i) {
            const float a = startAngles[corner] + kCornerStep * static_cast<float>(i);
            points[corner * kCornerPoints + i] = {centres[corner].x + radius * std::cos(a),
                                                  centres[corner].y + radius * std::sin(a)};
        }
    }
    return points;
}

}  // namespace

UiRect casinoRect(const GameClient* client, const UiRect& f) {
    return subRect(letterboxRect(client), f);
}

void drawCasinoRoundedRect(GameClient* client, const UiRect& rect, const Color& colour,
                           float stroke) {
    // The negated comparison turns away NaN sizes as well as zero and negative ones.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    const RoundedPoints points = roundedOutline(client, rect);
    client->textOverlay.addPolygon(points.data(), points.size(), stroke > 0.0f ? stroke : 0.0f,
                                   colour);
}

void drawCasinoPanel(GameClient* client, const UiRect& rect, const Color& fill) {
    drawCasinoRoundedRect(client, rect, kCasinoInk, 0.0f);
    drawCasinoRoundedRect(client, rect, kCasinoGold,
                          std::max(1.0f, kPanelFrameScale * uiScale(client)));
    // The insets are shares of the panel's own sides, taken off both ends: a 1000 by 500 panel
    // keeps an ink margin of 8 px left and right and 6 px above and below, leaving 984 by 488.
    const UiRect inner{rect.x + kPanelInsetX * rect.width, rect.y + kPanelInsetY * rect.height,
                       (1.0f - 2.0f * kPanelInsetX) * rect.width,
                       (1.0f - 2.0f * kPanelInsetY) * rect.height};
    drawCasinoRoundedRect(client, inner, fill, 0.0f);
    drawCasinoRoundedRect(client, inner, kCasinoDimGold, kPanelInnerFrame);
}

void drawCasinoEllipse(GameClient* client, const UiRect& rect, const Color& fill,
                       const Color& outline) {
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    const float cx = rect.x + 0.5f * rect.width, cy = rect.y + 0.5f * rect.height;
    std::array<Vec2, kEllipsePoints> points{};
    // The index stops one short of a full turn, so the first point is not repeated at the end; the
    // polygon's closing edge joins the two.
    for (int i = 0; i < kEllipsePoints; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kEllipsePoints);
        points[i] = {cx + 0.5f * rect.width * std::cos(a), cy + 0.5f * rect.height * std::sin(a)};
    }
    TextOverlay& overlay = client->textOverlay;
    overlay.addPolygon(points.data(), points.size(), 0.0f, fill);
    // Grows with the ellipse but never drops under one pixel: 200 px high gives 2.4 px, and
    // anything lower than about 83 px gets 1.
    overlay.addPolygon(points.data(), points.size(),
                       std::max(1.0f, kEllipseOutlineShare * rect.height), outline);
}

void drawCasinoButtonFace(GameClient* client, const UiRect& rect, std::string_view label,
                          ButtonState state) {
    const bool disabled = state == ButtonState::Disabled;
    const bool pressed = state == ButtonState::Pressed;
    const bool lit = state == ButtonState::Hover || state == ButtonState::Highlighted;
    // Queued before the face, so only the part that sticks out stays visible: a strip 2.8 px deep
    // under a button 40 px high.
    UiRect shadow = rect;
    shadow.y += kButtonShadowDrop * rect.height;
    drawCasinoRoundedRect(client, shadow, kCasinoInk, 0.0f);
    drawCasinoRoundedRect(client, rect,
                          lit       ? kCasinoFeltBright
                          : pressed ? kCasinoInk
                                    : kCasinoPanelColour,
                          0.0f);
    drawCasinoRoundedRect(client, rect, disabled ? kCasinoDimGold : kCasinoGold,
                          std::max(1.0f, kButtonFrameShare * rect.height));
    // The highlight near the top edge makes the face look raised; a pressed or disabled button
    // goes without it and looks flat.
    if (!pressed && !disabled) {
        const float y = rect.y + kButtonTopLineY * rect.height;
        client->textOverlay.addLine(rect.x + kButtonTopLineFrom * rect.width, y,
                                    rect.x + kButtonTopLineTo * rect.width, y, kButtonTopLineWidth,
                                    kCasinoDimGold);
    }
    // An empty label leaves a bare face, for callers that set their own text over it.
    if (!label.empty())
        drawTextInRect(client, label, rect, kButtonLabel, TextStyle::Semibold14,
                       disabled ? kCasinoDisabledText : kCasinoCream, TextAlign::Centre, false);
}

}  // namespace halcyra
