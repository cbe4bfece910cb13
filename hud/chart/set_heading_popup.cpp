// The timed "Set heading" popup a right-button pick on the chart leaves on the map.
#include <algorithm>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/panel_pointer.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "sim/flight/navigation_commands.h"

namespace halcyra {
namespace {

constexpr float kFadeSeconds = 0.4f;   // the last part of its life, in which it fades out
constexpr float kOutlineWidth = 1.5f;  // UI-scaled
constexpr Color kOutlineColour{0.35f, 1.0f, 1.0f, 1.0f};

// The order is the priority: unavailable navigation hides a press, and a press hides hovering.
ButtonState popupState(const GameClient* client, const UiRect& r) {
    if (!canUseNavigation(client, false)) return ButtonState::Disabled;
    if (client->pressedChartButton == kChartSetHeading || client->headingPopup.pressed)
        return ButtonState::Pressed;
    return pointerIn(client, r) ? ButtonState::Hover : ButtonState::Normal;
}

}  // namespace

void drawSetHeadingButton(GameClient* client) {
    HeadingPopup& popup = client->headingPopup;
    if (!popup.shown) return;
    const float age = client->clientClock - popup.pickTime;
    // The negated comparison also ends the popup when the age is NaN. A change of zone instance
    // ends it early.
    if (!(age < kHeadingPopupSeconds) || popup.zoneInstance != client->zoneInstanceId) {
        // Expiry is settled here, while drawing; until then the set flag also holds back the jump
        // tooltip.
        popup.shown = 0;
        return;
    }
    const UiRect r = setHeadingButtonRect(client);
    // Full until the last 0.4 seconds, then linear: with 0.1 seconds left it is 0.25.
    const float opacity = std::clamp((kHeadingPopupSeconds - age) / kFadeSeconds, 0.0f, 1.0f);
    flushAllLayers(client);
    const float scale = uiScale(client);
    drawButton(client, r, formatSetHeadingLabel(client), ButtonStyle::FlatRow,
               popupState(client, r), 0.0f, scale, true, opacity, {});
    Color outline = kOutlineColour;
    // The outline is drawn apart from the button, so it needs the same opacity or it would stay
    // solid during the fade.
    outline.a = opacity;
    drawRectOutline2D(client, r, outline, kOutlineWidth * scale);
}

}  // namespace halcyra
