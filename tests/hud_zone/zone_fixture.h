#pragma once
// A client in flight on a 1280 x 720 client area, online in a zone whose layout is held, so
// that the zone status line, the transition screen and the gate labels can be put in each zone
// kind: a layer zone, a rift of some depth, or an instance off the layers.
#include <cstdint>

#include "client/game_client.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

// The chart's online zone, on the HUD pages' client size.
inline void enterZoneTestFlight(GameClient& client) {
    enterChartSurfaceSystem(client);
    client.clientWidth = 1280;
    client.clientHeight = 720;
}

// The zone the ship is in: a layer (0-6) or an instance off the layers (above 6), and a rift
// depth of its layout (0 none).
inline void placeInZone(GameClient& client, int32_t zone, uint8_t depth, uint8_t maxDepth) {
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    client.currentZoneKind = zone;
    client.riftDepth = depth;
    net.zoneLayout.levelLow = depth;
    net.zoneLayout.levelHigh = maxDepth;
}

}  // namespace halcyra::testing
