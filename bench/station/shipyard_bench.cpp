// The SHIPYARD page at 1280 x 720 on Mesa's software rasteriser: docked at a faction forge with the
// GENERAL DESIGNS grid full (eight cards: three starter pictures and five hull portraits, each a
// flush of the queued layers), presented as the main loop presents it, drawn whole every frame
// (kept 0) or repeated while nothing changes (kept 1); bench/support/presented_hub.h tells its
// counters.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/presented_hub.h"
#include "client/game_client.h"
#include "station/hangar/shipyard_layout.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

void openGeneralDesigns(GameClient* c) {
    c->nexusDockPoint = {c->entities[0].x + 50000.0f, c->entities[0].y};
    c->forgeDockPoint = {c->entities[0].x, c->entities[0].y};
    c->forgeDockRadius = 400.0f;
    c->currentZoneKind = 0;
    c->docked = 1;
    c->pilotStorageReceived = 1;
    c->stationPage = halcyra::kShipyardStationPage;
    c->pilotStorage.activeShipId = 9;
    c->pilotStorage.hangarBays = 4;
    c->pilotStorage.starterBlueprints = {1, 0, 1};
    std::strncpy(c->pilotStorage.activeShipName.data(), "VESPER LANTERN", 23);
    halcyra::selectShipyardGroup(c, 0);
    c->shipyardClass = 6;
    halcyra::testing::NetworkClientAccess::state(c->network).burstBalance = 1234567;
}

void BM_ShipyardPresented(benchmark::State& state) {
    halcyra::bench::timePresentedHubFrames(state, "shipyard bench", openGeneralDesigns,
                                           state.range(0) != 0);
}
BENCHMARK(BM_ShipyardPresented)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
