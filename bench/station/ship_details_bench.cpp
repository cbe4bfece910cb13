// The ship details page at 1280 x 720 on Mesa's software rasteriser: the busy frame docked at the
// Nexus on the CURRENT SHIP page with a fitted DREADLANCE, and the hangar screen showing the page
// alone drawn anew every frame or repeated while nothing changes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "sim/server_ship_snapshot.h"
#include "station/hangar/hangar_screen.h"
#include "tests/station_ship_overview/overview_ships.h"

namespace {

using halcyra::GameClient;

void showShipDetails(GameClient* c) {
    halcyra::applyServerShipSnapshot(c, halcyra::testing::fittedDreadlance(), true);
    c->nexusDockPoint = {c->entities[0].x, c->entities[0].y};
    c->docked = 1;
    c->pilotStorageReceived = 1;
    c->stationPage = 0;
    c->shipOverviewTab = -1;
    c->pilotStorage.activeShipId = 9;
    std::strncpy(c->pilotStorage.activeShipName.data(), "VESPER LANTERN", 23);
}

void BM_DockedShipDetailsFrame(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "ship details bench", showShipDetails,
                                   halcyra::bench::drawBusyFrame);
}
BENCHMARK(BM_DockedShipDetailsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// kept 0: every frame draws anew; kept 1: a frame that queues what the one before queued only
// composites the kept pixels.
void BM_ShipDetailsScreen(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "ship details bench", showShipDetails,
                                    halcyra::drawHangarScreen);
}
BENCHMARK(BM_ShipDetailsScreen)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
