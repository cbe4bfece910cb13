/*
 * Turns presses and drags on the navigation panel into panel state, autopilot settings and zone
 * actions. Presses come in as an element id and go through one switch, while the dial and slider
 * handlers take a raw point and measure it against the panel's layout. Both drags share one step
 * that takes the helm, guarded by navPanelDragTouched; this code sets that flag but does not clear
 * it, so a new drag has to start with it at 0.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "hud/astronav/astronav_rules.h"
#include "hud/chart/location_list.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/travel_gates.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/logout_requests.h"
#include "sim/commands/station_commands.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/notices.h"

namespace halcyra {
namespace {

// A touch closer than this (of the dial side) to the dial's centre leaves the heading alone.
constexpr float kDialHub = 0.09f;
// The slider's travel, as fractions of the panel height.
constexpr float kSliderTop = 0.369f;
// These two fractions equal the y and height of the kNavThrottleSlider rectangle in
// nav_panel_layout.cpp and have to change together with it.
constexpr float kSliderTravel = 0.315f;

constexpr uint8_t kRiftEscapeAction = 16;
constexpr uint32_t kRiftEscapeStart = 0;
constexpr uint32_t kRiftEscapeCancel = 1;
constexpr float kCountdownRefusalSeconds = 3.0f;
constexpr float kRiftEscapeNoticeSeconds = 5.0f;

// In cruise the ordered course counts, since the ship may still be turning towards it; in other
// modes the ship's own angle stands in.
float currentHeading(const GameClient* client) {
    return client->autopilot.mode == NavCruise ? client->autopilot.courseHeading
                                               : client->entities[0].angle;
}

// The first movement of a drag takes the helm by hand: manual cruise on the current heading.
void takeHelmOnFirstMovement(GameClient* client) {
    if (client->navPanelDragTouched) return;
    client->navPanelDragTouched = 1;
    setManualHeading(client, currentHeading(client), 0, false);
}

void closePanelForScreen(GameClient* client) {
    client->navPanelExpanded = 0;
    client->headingEntryActive = 0;
}

void pressRiftButton(GameClient* client) {
    if (isZoneLinkReady(client)) {
        if (isLogoutCountdownRunning(client)) {
            postNotice(client, "FINISH OR CANCEL THE CURRENT COUNTDOWN FIRST",
                       kCountdownRefusalSeconds);
            return;
        }
        const bool running = isZoneCountdownRunning(client);
        // `running` is read before the request goes out, so request and notice agree; when sending
        // fails, no notice is posted.
        if (!client->network.sendZoneAction(kRiftEscapeAction,
                                            running ? kRiftEscapeCancel : kRiftEscapeStart, 0, 0))
            return;
        postNotice(client,
                   running ? "RIFT ESCAPE CANCELLED"
                           : "ESCAPING RIFT \xC2\xB7 15 SECONDS \xC2\xB7 SHIP REMAINS VULNERABLE",
                   kRiftEscapeNoticeSeconds);
        return;
    }
    if (isAstronavAvailable(client)) {
        closePanelForScreen(client);
        openAstronav(client);
    }
}

}  // namespace

bool isRiftButtonShown(const GameClient* client) {
    return isInSurfaceSystem(client) || isZoneLinkReady(client);
}

void pressNavPanelButton(GameClient* client, int32_t element) {
    switch (element) {
        case kNavHeaderStrip:
            client->navPanelExpanded = client->navPanelExpanded ? 0 : 1;
            client->headingEntryActive = 0;
            return;
        case kNavHeadingEntry:
            client->headingEntryText = std::to_string(headingDegrees(currentHeading(client)));
            client->headingEntryActive = 1;
            client->headingEntryInvalid = 0;
            return;
        case kNavSystemMapButton:
            // Checked before closing, so the panel stays open when there is no map to show.
            if (!isZoneMapAvailable(client)) return;
            closePanelForScreen(client);
            openZoneMap(client);
            return;
        case kNavRiftButton:
            pressRiftButton(client);
            return;
        case kNavAllStopButton:
            if (isShipUnderWay(client)) allStop(client, true);
            return;
        default:
            return;
    }
}

void dragHeadingDial(GameClient* client, float x, float y) {
    if (!canUseNavigation(client, false)) return;
    const UiRect dial = navPanelElementRect(client, kNavHeadingDial);
    const float dx = x - (dial.x + dial.width / 2.0f);
    const float dy = y - (dial.y + dial.height / 2.0f);
    // Near the centre a tiny movement would swing the angle widely. Returning before the helm is
    // taken also leaves the autopilot's mode as it was.
    if (std::hypot(dx, dy) < kDialHub * dial.width) return;
    takeHelmOnFirstMovement(client);
    // Screen angles grow clockwise because screen y grows downward, as headings do.
    client->autopilot.courseHeading = std::atan2(dy, dx);
}

void dragThrottleSlider(GameClient* client, float y) {
    if (!canUseNavigation(client, false)) return;
    const UiRect panel = navPanelRect(client);
    const float t = std::clamp(
        1.0f - (y - (panel.y + kSliderTop * panel.height)) / (kSliderTravel * panel.height), 0.0f,
        1.0f);
    // Whole percent steps: with the panel at y 0 and 1000 high, a touch at y 450 gives 1 - 81 /
    // 315 = 0.743, stored as 0.74.
    const float throttle = std::round(t * 100.0f) / 100.0f;
    client->navSliderValue = throttle;
    takeHelmOnFirstMovement(client);
    // Written after the helm is taken, so the dragged value replaces any throttle setManualHeading
    // may have set.
    client->autopilot.cruiseThrottle = throttle;
    // Zero is not stored, so dragging to a standstill keeps the previous lastThrottle.
    if (throttle > 0) client->autopilot.lastThrottle = throttle;
}

}  // namespace halcyra
