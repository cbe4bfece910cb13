#pragma once
// Pointer handlers of panels drawn elsewhere: the wheel over the NAV SYSTEM panel and the target
// context menu, and the press and release on the zone chart's timed
// "Set heading" popup. Each answers whether it took the event; the window procedure stops at the
// first that does.

#include <cstdint>

namespace halcyra {

struct GameClient;

// The popup the zone chart shows after a heading pick, until it is confirmed, a press lands
// elsewhere, it ages out or the zone instance changes.
struct HeadingPopup {
    uint8_t enabled = 1;
    uint8_t shown = 0;
    uint8_t pressed = 0;
    float pickTime = 0.0f;       // client clock when it was shown
    int32_t headingDegrees = 0;  // compass degrees, 0-359
    float pickFx = 0.0f;         // the picked point, fractions of the chart map
    float pickFy = 0.0f;
    uint32_t zoneInstance = 0;
};

// Whether the zone chart's heading popup is up: shown, young, and of the zone instance it was
// picked in.
bool headingPopupLive(const GameClient* client);

// The popup is shown this long.
inline constexpr float kHeadingPopupSeconds = 10.4f;

bool onNavPanelWheel(GameClient* client, float x, float y, int32_t delta);
// The wheel on a NAV panel element: the heading dial (1) turns the heading one degree per notch,
// the throttle (3) moves five percent per notch. Other elements, or no navigation now: nothing.
void wheelNavPanelElement(GameClient* client, int32_t element, int32_t delta);
bool onTargetMenuWheel(GameClient* client, float x, float y, int32_t delta);
bool onHeadingPopupClick(GameClient* client, float x, float y, bool release);

// A mouse message offered to the zone chart's popup; the companion window offers its own with
// its chart state exchanged in.
struct ChartPointerEvent {
    GameClient* client = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t message = 0;  // a window mouse message
    bool handled = false;
};
void onChartHeadingPopupMouse(ChartPointerEvent& event);

}  // namespace halcyra
