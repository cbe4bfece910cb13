// The docked hangar at 1280 x 720 on Mesa's software rasteriser: the busy frame docked at the
// Nexus on the HANGAR page with eight full bays, and the hangar screen alone drawn anew every
// frame or repeated while nothing changes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/hangar_screen.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

void holdFullHangar(GameClient* c) {
    c->nexusDockPoint = {c->entities[0].x, c->entities[0].y};
    c->docked = 1;
    c->pilotStorageReceived = 1;
    c->stationPage = halcyra::kHangarStationPage;
    c->pilotStorage.activeShipId = 9;
    c->pilotStorage.hangarBays = 16;
    std::strncpy(c->pilotStorage.activeShipName.data(), "VESPER LANTERN", 23);
    for (int i = 0; i < 15; ++i) {
        halcyra::HangarEntry& e = c->pilotStorage.hangar[static_cast<size_t>(i)];
        e.occupied = 1;
        e.shipId = static_cast<uint32_t>(100 + i);
        e.ship.hullClass = static_cast<uint8_t>(1 + i);
        std::strncpy(e.name.data(), "WWWWWWWWWWW WWWWWWWWWWW", e.name.size());
    }
    halcyra::testing::NetworkClientAccess::state(c->network).burstBalance = 1234567;
}

void BM_DockedHangarFrame(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "hangar bench", holdFullHangar,
                                   halcyra::bench::drawBusyFrame);
}
BENCHMARK(BM_DockedHangarFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// kept 0: every frame draws anew; kept 1: a frame that queues what the one before queued only
// composites the kept pixels.
void BM_HangarScreen(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "hangar bench", holdFullHangar,
                                    halcyra::drawHangarScreen);
}
BENCHMARK(BM_HangarScreen)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
