#pragma once
// hud/companion/: the companion window on the second display as it is drawn: the live view of
// the selected target with the sensor range ring, the zone chart, the NAV SYSTEM panel, the strip
// of modules that can be sent at the target, and the comms window, in their four cells.
//
// The window itself (opening, sizing, its input) is the shell's; this draws into it with the
// client's size, mouse, target and text layer switched to the companion's for the pass, and
// leaves the main frame's state and the world random sequence as it found them.
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The four cells of the companion's panel area, in its client pixels; cw and ch are a cell's
// width and height.
struct CompanionCells {
    UiRect chart;     // top left
    UiRect nav;       // top right
    UiRect liveView;  // bottom left: the live view and the module strip
    UiRect comms;     // bottom right
    float cw = 0.0f;
    float ch = 0.0f;
};
CompanionCells companionCells(const GameClient* client);

// The module strip's background under the live view.
UiRect companionStripRect(const GameClient* client);

// Draws and presents the companion window when it is open; with `offscreen` it draws even while
// the window is hidden and presents nothing.
void drawCompanionWindow(GameClient* client, bool offscreen);

// The strip of the current page of modules, with its page buttons when there are several pages.
void drawCompanionModuleStrip(GameClient* client);

// How far the live view reaches from the camera centre: the sensor array's range, or a fixed
// range in an escort instance and behind an unknown portal.
float companionDetectionRange(const GameClient* client);

// The own ship's sensor range inside the live view; draws only while the live view is drawn.
void drawLiveViewRangeRing(GameClient* client);

}  // namespace halcyra
