/*
 * Works out where the navigation panel and its elements lie, whether the panel is visible, and
 * which element a point hits. The panel's rectangle comes first, placed by one rule on the main
 * display and another on the companion display, and its elements are cut from it as fractions; the
 * header strip is a HUD panel of its own. Visibility, layout and hit test all branch on
 * companionPass, so it has to match the display in question before they are called.
 */
#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "hud/nav/nav_panel.h"
#include "render/ui/ui_layout.h"
#include "sim/flight/navigation_commands.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {
namespace {

// Element rectangles as fractions of the panel.
struct ElementFraction {
    int32_t element;
    UiRect fraction;
};
// The heading dial is missing here because it has to stay square, which fixed fractions of a panel
// that is not square cannot ensure; dialRect places it.
constexpr std::array<ElementFraction, 4> kElementFractions = {{
    {kNavThrottleSlider, {0.635f, 0.369f, 0.23f, 0.315f}},
    {kNavSystemMapButton, {0.065f, 0.824f, 0.415f, 0.06f}},
    {kNavRiftButton, {0.52f, 0.824f, 0.415f, 0.06f}},
    {kNavAllStopButton, {0.68f, 0.113f, 0.25f, 0.061f}},
}};

// Main display: the panel opens to the left of the scanner column, from the scanner's top to
// a little below the header strip.
constexpr float kPanelGap = 0.405f;   // HUD units, scanner column to the panel's left edge
constexpr float kPanelWidth = 0.39f;  // HUD units
constexpr float kBelowStrip = 0.12f;  // HUD units
// Companion display: the upper right cell of its panel area, the panel keeping its aspect.
constexpr float kCompanionAspect = 0.8002853f;  // width / height
// 0.95 plus a margin of 0.025 on both sides makes up the whole cell.
constexpr float kCellFill = 0.95f;
constexpr float kCellMargin = 0.025f;
// The heading dial: a square inside the panel's left column.
constexpr float kDialMaxHeight = 0.329f;
constexpr float kDialColumnX = 0.05f;
constexpr float kDialColumnWidth = 0.54f;
// The same height as the slider's bottom edge, 0.369 + 0.315.
constexpr float kDialBottom = 0.684f;
constexpr float kDialLift = 0.96f;  // of the dial side, above `kDialBottom`

UiRect companionPanelRect(const GameClient* client) {
    const UiRect v = layoutInputs(client).companionViewRect;
    const float areaX = v.x + 0.018f * v.width, areaY = v.y + 0.065f * v.height;
    const float cw = 0.964f * v.width / 2.0f, ch = 0.915f * v.height / 2.0f;
    const float cellX = areaX + cw, cellY = areaY;
    // The tighter side of the cell decides: a 400 by 400 cell allows 0.95 * 400 * 0.80 = 304 by
    // its height and 380 by its width, so the panel becomes 304 wide and 380 high, centred in the
    // cell.
    const float width = std::min(kCellFill * ch * kCompanionAspect, kCellFill * cw);
    const float height = width / kCompanionAspect;
    return {cellX + kCellMargin * cw + (kCellFill * cw - width) / 2.0f,
            cellY + kCellMargin * ch + (kCellFill * ch - height) / 2.0f, width, height};
}

UiRect dialRect(const UiRect& p) {
    const float s = std::min(kDialMaxHeight * p.height, kDialColumnWidth * p.width);
    return {p.x + kDialColumnX * p.width + (kDialColumnWidth * p.width - s) / 2.0f,
            p.y + kDialBottom * p.height - kDialLift * s, s, s};
}

bool isMainDisplayPanelBlocked(const GameClient* client) {
    return client->shipInfoOpen || client->zoneChartOpen || client->astronavOpen ||
           client->inCasino || client->fieldGuideOpen || client->pilotGuideOpen ||
           client->hotkeyRebindSlot >= 0 || client->uplinkFailureScreen ||
           isControlLockCountdownActive(client);
}

}  // namespace

UiRect navPanelRect(const GameClient* client) {
    if (client->companionPass) return companionPanelRect(client);
    const HudLayout hud = makeHudLayout(client);
    const float u = hud.unit;
    const UiRect scanner = hudPanelRect(client, 5);
    const UiRect strip = hudPanelRect(client, 12);
    // The panel is 0.39 units wide and starts 0.405 to the left, which leaves 0.015 units free
    // beside the scanner column.
    const float x = std::min(hudRightColumnX(hud), scanner.x) - kPanelGap * u;
    return {x, scanner.y, kPanelWidth * u, strip.y + strip.height - scanner.y + kBelowStrip * u};
}

UiRect navPanelElementRect(const GameClient* client, int32_t element) {
    if (element == kNavHeaderStrip) return hudPanelRect(client, 12);
    if (element == kNavHeadingDial) return dialRect(navPanelRect(client));
    for (const ElementFraction& e : kElementFractions)
        if (e.element == element) return subRect(navPanelRect(client), e.fraction);
    return UiRect{};
}

bool isNavPanelVisible(const GameClient* client) {
    // The companion display does not ask canUseNavigation, so the panel can stay in view there
    // while hitTestNavPanel finds nothing on it.
    if (client->companionPass)
        return !client->outOfWorld && !client->frontScreen && !client->frontEndTransition;
    return canUseNavigation(client, true) && !isMainDisplayPanelBlocked(client);
}

int32_t hitTestNavPanel(const GameClient* client, float x, float y) {
    if (!isNavPanelVisible(client)) return kNavNoElement;
    if (!client->companionPass) {
        // The strip is tested before canUseNavigation(client, false), so it still answers a touch
        // while that check refuses the other elements.
        if (rectContains(navPanelElementRect(client, kNavHeaderStrip), x, y))
            return kNavHeaderStrip;
        if (!client->navPanelExpanded) return kNavNoElement;
    }
    if (!canUseNavigation(client, false)) return kNavNoElement;
    for (int32_t element : {kNavHeadingDial, kNavThrottleSlider, kNavSystemMapButton,
                            kNavRiftButton, kNavAllStopButton}) {
        if (element == kNavAllStopButton && !isShipUnderWay(client)) continue;
        if (element == kNavRiftButton && !isRiftButtonShown(client)) continue;
        if (rectContains(navPanelElementRect(client, element), x, y)) return element;
    }
    return kNavNoElement;
}

// Answers for the whole panel area, including the gaps between elements where hitTestNavPanel
// returns kNavNoElement.
bool isPointOverNavPanel(const GameClient* client, float x, float y) {
    if (!isNavPanelVisible(client)) return false;
    if (rectContains(navPanelElementRect(client, kNavHeaderStrip), x, y)) return true;
    return (client->navPanelExpanded || client->companionPass) &&
           rectContains(navPanelRect(client), x, y);
}

}  // namespace halcyra
