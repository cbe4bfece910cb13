/*
 * Places, words and draws the hover box of the chart's jump button. Drawing asks for the box first
 * and stops if the button is not hovered, then asks the jump rules what blocks a jump. An empty
 * reason means nothing does, and the cost line is composed on the stack instead; otherwise the
 * reason itself is the text. Only the reason string's storage outlives a frame.
 */
#include "hud/chart/phase_jump_tooltip.h"

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "sim/travel/phase_jump.h"

namespace halcyra {
namespace {

// Box sizes as fractions of the overlay's width and height.
struct TooltipSize {
    float width, height;
};
constexpr TooltipSize kFullSize{0.34f, 0.1f};
constexpr TooltipSize kCellSize{0.82f, 0.18f};
constexpr float kGapAboveButton = 0.012f;  // of the overlay's height
constexpr RectFraction kTextBox{0.045f, 0.12f, 0.91f, 0.76f};
constexpr float kOutlineWidth = 1.0f;
constexpr float kCostShare = 0.75f;  // of the maximum capacitor, as the jump rules charge it

constexpr Color kFillColour{0.025f, 0.035f, 0.048f, 1.0f};
constexpr Color kPossibleOutline{1.0f, 0.74f, 0.18f, 1.0f};
constexpr Color kBlockedOutline{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kTextColour{0.85f, 1.0f, 1.0f, 1.0f};

// The percentage is spelled out here but charged through `kCostShare`, so the two must change
// together.
constexpr std::string_view kCostBefore = "Jump costs 75% of maximum capacitor (";
constexpr std::string_view kCostAfter =
    " MJ). Calibration takes at least 10 seconds, then waits for fitted thruster alignment.";
// Room for the widest float with its thousands separators and one decimal (53 characters).
static_assert(kCostBefore.size() + kCostAfter.size() + 53 <=
              std::tuple_size_v<PhaseJumpCostBuffer>);

}  // namespace

UiRect placePhaseJumpTooltip(const UiRect& overlay, const UiRect& button, bool fullLayout) {
    const TooltipSize& size = fullLayout ? kFullSize : kCellSize;
    const float bw = size.width * overlay.width;
    const float bh = size.height * overlay.height;
    const float aligned = button.x + button.width - bw;
    const float rightmost = overlay.x + overlay.width - bw;
    // Both box widths are under the overlay's, so the two limits cannot conflict. In a full
    // overlay 1000 wide at x 0 the box is 340 wide: a button from 100 to 200 gives -140, which
    // becomes 0.
    const float x = aligned > rightmost ? rightmost : std::max(aligned, overlay.x);
    // Near the overlay's top the box stops at that edge and may cover the button.
    const float y = std::max(button.y - bh - kGapAboveButton * overlay.height, overlay.y);
    return {x, y, bw, bh};
}

// On false `box` is left unwritten, so the result must be tested before it is read.
bool phaseJumpTooltipBox(const GameClient* client, UiRect* box) {
    if (client->bookmarkDialogOpen || client->headingPopup.shown) return false;
    if (!isInSurfaceSystem(client)) return false;
    const UiRect button = zoneChartButtonRect(client, kChartPhaseJump);
    if (!pointerIn(client, button)) return false;
    *box = placePhaseJumpTooltip(zoneChartOverlayRect(client), button, isFullChartLayout(client));
    return true;
}

// The view points into `buffer`, has no terminating zero and must not outlive it. A maximum of 400
// MJ is quoted as 300.
std::string_view phaseJumpCostText(float maxCapacitor, PhaseJumpCostBuffer& buffer) {
    const std::string cost =
        formatNumber(kCostShare * maxCapacitor, 1);  // a ship's figure fits in place
    char* const begin = buffer.data();
    char* at = std::copy(kCostBefore.begin(), kCostBefore.end(), begin);
    at = std::copy(cost.begin(), cost.end(), at);
    at = std::copy(kCostAfter.begin(), kCostAfter.end(), at);
    return {begin, static_cast<size_t>(at - begin)};
}

void drawPhaseJumpTooltip(GameClient* client) {
    UiRect box;
    if (!phaseJumpTooltipBox(client, &box)) return;
    thread_local std::string reason;  // keeps its capacity between frames
    // `reason` still holds the last frame's text here; the choices below rely on this call
    // emptying it when nothing blocks.
    phaseJumpBlocker(client, reason);
    flushAllLayers(client);
    drawFilledRect(client, {box.x, box.y}, box.width, box.height, kFillColour);
    drawRectOutline2D(client, box, reason.empty() ? kPossibleOutline : kBlockedOutline,
                      kOutlineWidth);
    // Declared outside the choice below because `text` may point into it until the draw call.
    PhaseJumpCostBuffer buffer;
    const std::string_view text = reason.empty()
                                      ? phaseJumpCostText(client->shipMaxima.maxCapacitor, buffer)
                                      : std::string_view(reason);
    drawTextInRect(client, text, box, kTextBox, TextStyle::Regular12, kTextColour,
                   TextAlign::Leading, true);
}

}  // namespace halcyra
