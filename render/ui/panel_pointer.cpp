/*
 * Turns the wheel and clicks over the navigation panel, the target menu and the heading popup into
 * changes of the client's autopilot, menu and popup state. The wheel handlers first check that
 * their panel is up and the pointer lies on it, then act on the element hit. The popup works in
 * two steps: a press marks it, and the matching release sets the heading if the pointer is still
 * on the button. The client holds that mark between the two events, so both have to reach the same
 * handler.
 */
#include "render/ui/panel_pointer.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/nav/flight_readouts.h"
#include "hud/nav/nav_panel.h"
#include "hud/targets/target_menu.h"
#include "platform/window/window.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/station_commands.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"

namespace halcyra {
namespace {

constexpr float kWheelNotch = 120.0f;
constexpr float kThrottlePerNotch = 0.05f;
constexpr float kRangePerNotch = 100.0f;

float notches(int32_t delta) {
    // Part of a notch counts in proportion: a delta of 60 is 0.5.
    return static_cast<float>(delta) / kWheelNotch;
}

bool overHeadingPopup(const GameClient* c, float x, float y) {
    return headingPopupLive(c) && rectContains(setHeadingButtonRect(c), x, y);
}

}  // namespace

// Counts as shown only while it is young and belongs to the zone instance it was
// picked in: a popup of a zone the pilot left must not steer the ship here.
bool headingPopupLive(const GameClient* c) {
    const HeadingPopup& p = c->headingPopup;
    return p.shown && c->clientClock - p.pickTime < kHeadingPopupSeconds &&
           p.zoneInstance == c->zoneInstanceId;
}

bool onNavPanelWheel(GameClient* c, float x, float y, int32_t delta) {
    if (!isNavPanelVisible(c) || !(c->navPanelExpanded || c->companionPass)) return false;
    if (!rectContains(navPanelRect(c), x, y)) return false;
    wheelNavPanelElement(c, hitTestNavPanel(c, x, y), delta);
    return true;
}

void wheelNavPanelElement(GameClient* c, int32_t element, int32_t delta) {
    if ((element != kNavHeadingDial && element != kNavThrottleSlider) ||
        !canUseNavigation(c, false))
        return;
    AutopilotState& a = c->autopilot;
    const float n = notches(delta);
    // In cruise the base is the ordered course, not the angle the ship has at the moment, which
    // may still be turning towards it.
    const float heading = a.mode == NavCruise ? a.courseHeading : c->entities[0].angle;
    if (element == kNavHeadingDial) {
        setManualHeading(c, heading + n * kHalfTurn / 180.0f, 1, false);
        return;
    }
    // A ship that is not under way counts as throttle 0, so one notch up gives 0.05 whatever
    // cruiseThrottle still holds.
    const float current = isShipUnderWay(c) ? std::clamp(a.cruiseThrottle, 0.0f, 1.0f) : 0.0f;
    c->navPanelDragTouched = 1;
    setManualHeading(c, heading, 0, false);
    // Whole percents, so that the wheel and the slider land on the same values.
    const float throttle =
        std::clamp(std::round((kThrottlePerNotch * n + current) * 100.0f) / 100.0f, 0.0f, 1.0f);
    a.cruiseThrottle = throttle;
    // Wheeling down to 0 leaves the last throttle above 0 in place.
    if (throttle > 0) a.lastThrottle = throttle;
    commitCourse(c);
}

bool onTargetMenuWheel(GameClient* c, float x, float y, int32_t delta) {
    if (c->menuTarget.id == 0 || !rectContains(targetMenuRect(c), x, y)) return false;
    if (hitTargetMenuItem(c, kRangeFieldItem, x, y)) {
        setTargetMenuRange(c, c->customRange + notches(delta) * kRangePerNotch);
        c->rangeEditing = 0;
    }
    // The menu takes the wheel anywhere on its rectangle, even where it changes nothing, so that
    // the event goes no further.
    return true;
}

bool onHeadingPopupClick(GameClient* c, float x, float y, bool release) {
    HeadingPopup& popup = c->headingPopup;
    if (!popup.enabled) return false;
    const bool over = overHeadingPopup(c, x, y);
    if (!popup.shown && !popup.pressed) return false;
    if (release) {
        if (!popup.pressed) return false;
        // The mark and the steering lock are cleared whatever the outcome. A release off the
        // button, or after the popup has aged out, ends the press without a new heading.
        popup.pressed = 0;
        c->mouseSteeringSuppressed = 0;
        if (over && canUseNavigation(c, false))
            setManualHeading(c, compassDegreesToRadians(static_cast<float>(popup.headingDegrees)),
                             1, false);
        popup.shown = 0;
        return true;
    }
    // A press elsewhere closes the popup but is not taken, so it can still act on what lies there.
    if (!over) {
        popup.shown = 0;
        return false;
    }
    // The press belongs to the popup: it must not also steer the ship until the release.
    popup.pressed = 1;
    c->thrustHeld = 0;
    c->steerHeld = 0;
    c->inputHoldTimer = 0.0f;
    c->mouseSteeringSuppressed = 1;
    return true;
}

void onChartHeadingPopupMouse(ChartPointerEvent& event) {
    GameClient* c = event.client;
    const bool inside = headingPopupLive(c);
    const bool over = inside && rectContains(setHeadingButtonRect(c), event.x, event.y);
    switch (event.message) {
        case platform::WM_LBUTTONUP:
            // Only a release whose press was taken here is handled; a drag begun before the popup
            // came up keeps its own release.
            if (!c->chartLeftPressed) return;
            c->chartLeftPressed = 0;
            if (c->pressedChartButton == kChartSetHeading && over)
                handleZoneMapCommand(c, kChartSetHeading, event.x, event.y);
            c->pressedChartButton = -1;
            event.handled = true;
            return;
        case platform::WM_RBUTTONUP:
            if (!c->chartRightPressed) return;
            c->chartRightPressed = 0;
            event.handled = true;
            return;
        case platform::WM_LBUTTONDOWN:
        case platform::WM_LBUTTONDBLCLK:
            // While the popup is up it takes a press anywhere, and one off the button closes it.
            // The -1 makes the later release clear the mark without running a command.
            if (!inside) return;
            c->chartLeftPressed = 1;
            c->pressedChartButton = over ? kChartSetHeading : -1;
            if (!over) c->headingPopup.shown = 0;
            c->commsPressedPart = -1;
            event.handled = true;
            return;
        case platform::WM_RBUTTONDOWN:
        case platform::WM_RBUTTONDBLCLK:
            if (!inside) return;
            c->chartRightPressed = 1;
            if (!over) c->headingPopup.shown = 0;
            event.handled = true;
            return;
        case platform::WM_MOUSEMOVE:
        case platform::WM_MOUSEWHEEL:
            if (over) event.handled = true;
            return;
        default:
            return;
    }
}

}  // namespace halcyra
