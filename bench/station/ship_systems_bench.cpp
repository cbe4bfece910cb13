// The SHIP SYSTEMS page at 1280 x 720 on Mesa's software rasteriser, docked at a faction forge
// with a fitted DREADLANCE: the busy frame on the overview with the drive's card under the
// pointer, and the hangar screen showing the page alone, drawn anew every frame or repeated while
// nothing changes, on the overview, on REACTOR browsing a replacement and on the PROPULSION view
// previewing the forge's drive.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/hangar/hangar_screen.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "tests/station_ship_overview/overview_ships.h"

namespace {

using halcyra::GameClient;

void dockAtForge(GameClient* c) {
    halcyra::applyServerShipSnapshot(c, halcyra::testing::fittedDreadlance(), true);
    const halcyra::WorldPoint here{c->entities[0].x, c->entities[0].y};
    c->forgeDockPoint = here;
    c->forgeDockRadius = 400.0f;
    c->nexusDockPoint = {here.x + 50000.0f, here.y};
    c->docked = 1;
    c->currentZoneKind = 0;
    c->pilotStorageReceived = 1;
    c->stationPage = 1;
    c->pilotStorage.activeShipId = 9;
    c->resourceAmounts = {40000, 6000, 2000, 3000};
    std::strncpy(c->pilotStorage.activeShipName.data(), "VESPER LANTERN", 23);
}

void showOverview(GameClient* c) {
    dockAtForge(c);
    c->shipSystemsSelection = {};
    const halcyra::UiRect tile = halcyra::shipSystemsLayoutRect(c, halcyra::kShipSystemPropulsion);
    c->mouseX = static_cast<int32_t>(tile.x + 0.5f * tile.width);
    c->mouseY = static_cast<int32_t>(tile.y + 0.5f * tile.height);
}

void showReactorReplacement(GameClient* c) {
    dockAtForge(c);
    c->shipSystemsSelection = {};
    c->shipSystemsSelection.system = 2;
    c->shipSystemsSelection.browsingReplacements = 1;
    c->shipSystemsSelection.tier = 3;
}

void showDrivePreview(GameClient* c) {
    dockAtForge(c);
    c->shipSystemsSelection = {};
    c->shipSystemsSelection.system = halcyra::kShipSystemPropulsion;
    c->shipSystemsSelection.browsingReplacements = 1;
    c->shipSystemsSelection.tier = 2;
}

void BM_DockedShipSystemsFrame(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "ship systems bench", showOverview,
                                   halcyra::bench::drawBusyFrame);
}
BENCHMARK(BM_DockedShipSystemsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// kept 0: every frame draws anew; kept 1: a frame that queues what the one before queued only
// composites the kept pixels. view 0 the overview, 1 REACTOR browsing, 2 the PROPULSION preview.
void BM_ShipSystemsScreen(benchmark::State& state) {
    constexpr void (*kViews[])(GameClient*) = {showOverview, showReactorReplacement,
                                               showDrivePreview};
    halcyra::bench::timeScreenAlone(state, "ship systems bench",
                                    kViews[static_cast<size_t>(state.range(1))],
                                    halcyra::drawHangarScreen);
}
BENCHMARK(BM_ShipSystemsScreen)
    ->ArgNames({"kept", "view"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
