#pragma once
// hud/nav/: the helm and what the pilot reads while flying: the NAV SYSTEM panel (its geometry,
// hit test and actions here, its drawing in nav_panel_drawing), the navigation status line, the
// flight readouts, the zone's edges and the station proximity tests.
//
// The NAV SYSTEM panel: a heading dial, a throttle slider and three buttons. On the main display
// it folds into a header strip under the scanner; on the companion display it is always open.
// Drawing and input both recompute every rectangle from the client state through these.
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Element codes of the panel; every other code has no rectangle.
inline constexpr int32_t kNavNoElement = -1;
inline constexpr int32_t kNavHeaderStrip = 0;  // main display only
inline constexpr int32_t kNavHeadingDial = 1;
inline constexpr int32_t kNavHeadingEntry = 2;  // an action without a rectangle
inline constexpr int32_t kNavThrottleSlider = 3;
inline constexpr int32_t kNavSystemMapButton = 7;
inline constexpr int32_t kNavRiftButton = 8;  // rift escape in a rift, else Astronav
inline constexpr int32_t kNavAllStopButton = 9;

// The panel on the display being handled (the companion's while its pass runs).
UiRect navPanelRect(const GameClient* client);
// An element's rectangle; element 0 is the header strip; the empty rectangle for the others.
UiRect navPanelElementRect(const GameClient* client, int32_t element);
// Whether the panel, folded or not, exists this frame.
bool isNavPanelVisible(const GameClient* client);
// The element under a point, -1 when none; edges are inside.
int32_t hitTestNavPanel(const GameClient* client, float x, float y);
// The point lies on the header strip or on the open panel: a click there never steers the ship.
bool isPointOverNavPanel(const GameClient* client, float x, float y);

// Whether button 8 exists here: in a surface system (Astronav) or a frequency rift (escape).
bool isRiftButtonShown(const GameClient* client);

// What a release over a pressed element, the N key (0) or the companion's rift button (8) does.
void pressNavPanelButton(GameClient* client, int32_t element);
// A drag on the dial turns the cruise heading toward the pointer; the first movement of a drag
// switches the autopilot to manual cruise.
void dragHeadingDial(GameClient* client, float x, float y);
// A drag on the slider sets the throttle in whole percents, 1 at its top and 0 at its bottom.
void dragThrottleSlider(GameClient* client, float y);

}  // namespace halcyra
