#pragma once
// hud/chart/: the zone navigation chart: its location list, its geometry and hit test, the
// heading popup, its dialogs (the bookmark dialog) and backdrop, and the survey search behind
// FIND UNCHARTED.
//
// The chart is an immediate-mode screen: drawing and mouse handling both recompute every
// rectangle here from the client state. It has three layouts: the full-screen chart of the main
// window, the whole companion window in its map mode (both the full layout), and the reduced
// chart in the companion window's top-left cell. The uplink failure screen shares the overlay
// rectangle and the press record.
#include <cstdint>
#include <vector>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct LocationEntry;

// Chart codes: what the hit test returns and `handleZoneMapCommand` performs.
inline constexpr int32_t kChartNothing = -1;
inline constexpr int32_t kChartClose = 0;
inline constexpr int32_t kChartClearWaypoint = 1;
inline constexpr int32_t kChartPreviousPage = 2;
inline constexpr int32_t kChartNextPage = 3;
inline constexpr int32_t kChartSaveBookmark = 4;  // SAVE or RENAME: opens the bookmark dialog
inline constexpr int32_t kChartDeleteBookmark = 5;
inline constexpr int32_t kChartApproach = 6;
inline constexpr int32_t kChartReloadBookmarks = 7;
inline constexpr int32_t kChartPhaseJump = 8;
inline constexpr int32_t kChartFindUncharted = 9;
inline constexpr int32_t kChartButtonCount = 10;
inline constexpr int32_t kChartLocationBase = 100;  // + list index: a row or a map marker
inline constexpr int32_t kChartMapPoint = 10000;
inline constexpr int32_t kChartDialogSave = 20001;
inline constexpr int32_t kChartDialogCancel = 20002;
inline constexpr int32_t kChartSetHeading = 30000;

// The map rectangle and the chart's projection: world (wx, wy) lies at
// (x + (wx + hx) s, y + (wy + hy) s). The map keeps the zone's aspect; it does not wrap.
struct ChartMapRect {
    float x = 0, y = 0, w = 0, h = 0;
    float hx = 1, hy = 1;  // the zone's half extents used, at least 1
    float s = 0;           // pixels per world unit
};

// The layout being drawn or handled: false only in the companion window's top-left cell.
bool isFullChartLayout(const GameClient* client);

UiRect zoneChartOverlayRect(const GameClient* client);
ChartMapRect zoneChartMapRect(const GameClient* client);
Vec2 chartWorldToScreen(const ChartMapRect& map, WorldPoint world);
WorldPoint chartScreenToWorld(const ChartMapRect& map, float x, float y);
bool chartMapContains(const ChartMapRect& map, float x, float y);
// The zone point under (x, y) into `point`; false, leaving it as it was, off the map (edges are on
// it) or while the map has no scale.
bool zoneChartPointAt(const ChartMapRect& map, float x, float y, WorldPoint* point);

// The full layout's list column (legend, list header, pager and rows), a list row (0-5) and the
// list pager.
UiRect zoneListColumnRect(const GameClient* client);
UiRect zoneListRowRect(const GameClient* client, int32_t row);
UiRect zoneListPagerRect(const GameClient* client);
// A button's rectangle, codes 0-9; any other code gives the pager's right end.
UiRect zoneChartButtonRect(const GameClient* client, int32_t code);
// The "Set heading" popup: its top-left corner at the picked point, pushed inside the map.
UiRect setHeadingButtonRect(const GameClient* client);
// The bookmark dialog's panel and its SAVE (20001) and CANCEL (20002) buttons.
UiRect bookmarkDialogRect(const GameClient* client);
UiRect bookmarkDialogButtonRect(const GameClient* client, int32_t code);
// The uplink failure screen's two buttons (0 and 1) in the overlay it shares.
UiRect uplinkFailureButtonRect(const GameClient* client, int32_t button);

// The list entry whose marker lies nearest to the point, within the pick radius; -1 none. The
// second form takes the location list the caller already holds.
int32_t nearestChartMarker(const GameClient* client, float x, float y);
int32_t nearestChartMarker(const GameClient* client, const std::vector<LocationEntry>& list,
                           float x, float y);

// Whether a button is there in this layout and zone, and whether it may be pressed.
bool isChartButtonShown(const GameClient* client, int32_t code);
bool isChartButtonEnabled(const GameClient* client, int32_t code);

int32_t hitTestZoneChartPanel(const GameClient* client, float x, float y);
// -1 while neither the chart nor the uplink failure screen is shown; that screen's button while
// it is; else the chart's code.
int32_t hitTestZoneChartOverlay(const GameClient* client, float x, float y);

// The right-button pick of a heading on the map: shows the popup for the heading from the own
// ship to the point.
void pickHeadingOnChart(GameClient* client, float x, float y);
// The popup, fading out over its last 0.4 s; drawn above everything before it.
void drawSetHeadingButton(GameClient* client);

// The wheel does nothing on the chart or the uplink failure screen; true while either takes it.
bool onZoneMapWheel(GameClient* client, float x, float y, int32_t delta);

}  // namespace halcyra
