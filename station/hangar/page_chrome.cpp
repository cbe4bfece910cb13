/*
 * Draws the surround that the overlay's pages share: a backdrop over the client area, then the
 * frame with its title, status chip and close button. The rectangles are worked out from the panel
 * layout on each call and not stored, so the close square on screen matches what
 * pageChromeCloseRect returns for the same window. drawPageChrome passes its frame to the chip,
 * whose colour follows pilotProtectionState. The placeholder is drawn by a call of its own and
 * fills the content area, not the frame.
 */
#include "station/hangar/page_chrome.h"

#include "station/hangar/hangar_screen.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "station/hangar/hangar_layout.h"

namespace halcyra {

namespace {

constexpr Color kFrameFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kTitleColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kChipFill{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kStatusCombat{1.0f, 0.32f, 0.22f, 1.0f};
constexpr Color kStatusSafe{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kStatusOther{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kPlaceholderNote{0.42f, 0.65f, 0.74f, 1.0f};

constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};
constexpr UiRect kTitleBox{0.027f, 0.01f, 0.42f, 0.039f};
// The close square: its side in letterbox and frame heights, its margin in frame heights.
constexpr float kCloseSideLetterbox = 0.04f;
constexpr float kCloseSideFrame = 0.045f;
constexpr float kCloseMargin = 0.022f;
// The chip, in fractions of the frame; it starts after the title's rename square.
constexpr float kChipGap = 0.016f;
constexpr float kChipMaxStart = 0.5f;
constexpr float kChipTop = 0.01f;
constexpr float kChipWidth = 0.17f;
constexpr float kChipHeight = 0.039f;
constexpr float kDotX = 0.045f;
constexpr float kDotRadius = 0.105f;
constexpr RectFraction kStatusWordBox{0.1f, 0.0f, 0.89f, 1.0f};
constexpr RectFraction kPlaceholderTitle{0.1f, 0.36f, 0.8f, 0.08f};
constexpr RectFraction kPlaceholderLine{0.1f, 0.46f, 0.8f, 0.06f};
constexpr std::string_view kShipRequired = "SHIP REQUIRED";
constexpr std::string_view kShipRequiredNote = "SELECT A HANGAR SHIP OR COMMISSION A SHIP";

// The protection states of the pilot status (see pilotProtectionState).
constexpr uint8_t kStatusInCombat = 1;
constexpr uint8_t kStatusProtected = 2;

// The corners run round the rectangle from the top left; in another order the polygon's edges
// would cross.
void fillPolygon(GameClient* client, const UiRect& r, const Color& colour) {
    const std::array<Vec2, 4> p = {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                                   Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
    drawPolygon2D(client, p, colour, 0.0f);
}

UiRect frameOf(const PanelLayout& l) {
    return {l.frameX, l.frameY, l.frameWidth, l.frameHeight};
}

}  // namespace

// The side is the larger of two measures, so the square keeps a minimum size when the frame is
// small against the letterbox. With a letterbox 1000 high and a frame 800 high it is max(40, 36) =
// 40.
UiRect pageChromeCloseRect(const GameClient* client) {
    const PanelLayout layout = computePanelLayout(client);
    const UiRect F = frameOf(layout);
    const float side =
        std::max(kCloseSideLetterbox * letterboxRect(client).height, kCloseSideFrame * F.height);
    // Both margins come from the frame height, which keeps the gap at the right edge equal to the
    // gap at the top.
    return {F.x + F.width - kCloseMargin * F.height - side, F.y + kCloseMargin * F.height, side,
            side};
}

void drawPageChrome(GameClient* client) {
    TextOverlay& overlay = client->textOverlay;
    // The flag is shared by whatever draws text through the overlay. It is saved here and put back
    // at the end, so an early return added in between would leave it switched on.
    const bool upper = overlay.uppercaseLabels;
    overlay.uppercaseLabels = true;
    const UiRect F = frameOf(computePanelLayout(client));
    drawFilledRect(client, {0.0f, 0.0f}, static_cast<float>(client->clientWidth),
                   static_cast<float>(client->clientHeight), kHangarBackdrop);
    drawFilledRect(client, {F.x, F.y}, F.width, F.height, kFrameFill);
    drawScreenFrame(client, F);
    drawTextInRect(client, shipPageTitle(client), subRect(F, kTitleBox), kWhole,
                   TextStyle::Semibold14, kTitleColour, TextAlign::Leading, false);
    drawPilotStatusChip(client, F);
    drawCloseButton(client, pageChromeCloseRect(client),
                    client->shipPanelPressed == kShipPanelCloseControl);
    overlay.uppercaseLabels = upper;
}

UiRect pilotStatusChipRect(const GameClient* client, const UiRect& frame) {
    const UiRect p = hangarCardRect(client, -1);
    // In a frame 1000 wide, a card rectangle ending 300 from the frame's left edge puts the chip
    // at 316; one ending at 600 gives 0.616, which is capped to 500. The lower bound of 1 on the
    // divisor covers a frame with no width.
    const float f =
        std::min((p.x + p.width - frame.x) / std::max(frame.width, 1.0f) + kChipGap, kChipMaxStart);
    return {frame.x + f * frame.width, frame.y + kChipTop * frame.height, kChipWidth * frame.width,
            kChipHeight * frame.height};
}

Color pilotStatusColour(const GameClient* client) {
    // A record of another pilot counts as none; without one, offline docking or a harmonic field
    // is safe: both are what pilotProtectionState decides.
    switch (pilotProtectionState(client)) {
        case kStatusInCombat:
            return kStatusCombat;
        case kStatusProtected:
            return kStatusSafe;
        // Any state other than the two named ones, zero included, is shown in amber.
        default:
            return kStatusOther;
    }
}

void drawPilotStatusChip(GameClient* client, const UiRect& frame) {
    const UiRect chip = pilotStatusChipRect(client, frame);
    const Color colour = pilotStatusColour(client);
    fillPolygon(client, chip, kChipFill);
    // The dot's position follows the chip's width but its radius follows the height, so a wider
    // chip does not enlarge it. The status word's box starts further right, at 0.1 of the width.
    client->textOverlay.addCircle(chip.x + kDotX * chip.width, chip.y + 0.5f * chip.height,
                                  kDotRadius * chip.height, 0.0f, colour);
    drawTextInRect(client, pilotStatusText(client), chip, kStatusWordBox, TextStyle::Semibold14,
                   colour, TextAlign::Leading, false);
}

void drawShipRequiredPlaceholder(GameClient* client) {
    const PanelLayout l = computePanelLayout(client);
    // The layout stores the content's top and bottom edges, so the height is their difference.
    const UiRect C{l.contentX, l.contentTop, l.contentWidth, l.contentBottom - l.contentTop};
    fillPolygon(client, C, kChipFill);
    drawTextInRect(client, kShipRequired, C, kPlaceholderTitle, TextStyle::Bold26, kTitleColour,
                   TextAlign::Centre, false);
    drawTextInRect(client, kShipRequiredNote, C, kPlaceholderLine, TextStyle::Regular14,
                   kPlaceholderNote, TextAlign::Centre, false);
}

}  // namespace halcyra
