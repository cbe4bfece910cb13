#pragma once
// Stand-ins for functions of other capabilities that the zone-event, docking and escort commands
// call by their final names; each gives a neutral result (or the plain formula) until the real
// one is built.

#include <cstdint>
#include <optional>

#include "net/station_requests.h"
#include "render/kit/ui_rect.h"
#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;
struct ZoneChartMask;

// Location list pages of six rows.
int32_t zoneListPageCount(const GameClient* client);
int32_t zoneListCurrentPage(const GameClient* client);

// The zone chart's map rectangle and its projection: world (wx, wy) lies at
// (x + (wx + hx) s, y + (wy + hy) s).
struct ChartMapRect {
    float x = 0, y = 0, w = 0, h = 0;
    float hx = 1, hy = 1;
    float s = 0;  // pixels per world unit
};
ChartMapRect zoneChartMapRect(const GameClient* client);

// The centre of the uncharted chart cell nearest to `point`; none when every cell is charted.
std::optional<WorldPoint> nearestUnchartedCell(const ZoneChartMask& mask, WorldPoint point);

// Whether a shared location lies in the zone instance the client is in.
bool waypointInCurrentInstance(const GameClient* client, const SharedLocation& location);

// The station tab's cell in the docked screens' tab strip; empty when the tab is not offered.
UiRect availableStationTabs(const GameClient* client, int32_t tab, const PanelLayout& layout);

}  // namespace halcyra
