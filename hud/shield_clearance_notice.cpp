/*
 * One test of three client flags decides whether the box shows, and the drawing asks it first, so
 * it may be called without checking beforehand. The box scales with the letterbox and both lines
 * scale with the box.
 */
#include "hud/shield_clearance_notice.h"

#include "client/game_client.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// The box as fractions of the letterbox, and its two lines as fractions of the box.
constexpr RectFraction kBox{0.27f, 0.145f, 0.46f, 0.085f};
// The title spans 0.08 to 0.48 of the box's height and the hint 0.53 to 0.87, so they do not
// overlap.
constexpr RectFraction kTitleLine{0.02f, 0.08f, 0.96f, 0.4f};
constexpr RectFraction kHintLine{0.02f, 0.53f, 0.96f, 0.34f};
constexpr Color kBoxFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kTitleColour{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kHintColour{0.85f, 1.0f, 1.0f, 1.0f};

}  // namespace

bool isShieldClearanceNoticeShown(const GameClient* client) {
    return client->entities[0].alive && client->shieldsArmed && client->shieldsAwaitingClearance;
}

void drawShieldClearanceNotice(GameClient* client) {
    if (!isShieldClearanceNoticeShown(client)) return;
    const UiRect L = letterboxRect(client);
    // In a letterbox of 1000 by 600 at the origin the box starts at 270, 87 and measures 460 by
    // 51.
    const UiRect B{L.x + kBox.x * L.width, L.y + kBox.y * L.height, kBox.width * L.width,
                   kBox.height * L.height};
    drawRectOutline2D(client, B, kBoxFill, 0.0f);
    drawTextInRect(client, "SHIELDS WAITING FOR CLEARANCE", B, kTitleLine, TextStyle::Semibold14,
                   kTitleColour, TextAlign::Centre, false);
    drawTextInRect(client, "Move into open space to arm automatically", B, kHintLine,
                   TextStyle::Regular14, kHintColour, TextAlign::Centre, false);
}

}  // namespace halcyra
