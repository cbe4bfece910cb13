// The docked hangar at 1280 x 720 on Mesa's software rasteriser: the busy frame docked at the
// Nexus on the HANGAR page with eight full bays, the hangar screen alone drawn anew every frame or
// repeated while nothing changes, and the whole docked frame presented as the main loop presents
// it, on the HANGAR page and on a full vault page (bench/support/presented_hub.h tells its
// counters).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/presented_hub.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "rules/item_kinds.h"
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

void fillVault(GameClient* c) {
    halcyra::PilotStorage& s = c->pilotStorage;
    s.vaultCapacity = 800;
    s.vaultResources = {2500, 0, 700, 0};
    const uint8_t kinds[] = {16, 34, 35, 32, 8, 27, 12, 4};
    s.vaultCount = 60;
    for (uint16_t i = 0; i < s.vaultCount; ++i) {
        halcyra::ItemRecord& item = s.vault[i];
        item.present = 1;
        item.kind = kinds[i % 8];
        item.size = 1;
        item.quality = static_cast<uint8_t>(20 + i);
    }
}

// Station page (3 the vault, 4 the hangar) and kept.
void BM_DockedHubPresented(benchmark::State& state) {
    const auto setup = [&state](GameClient* c) {
        holdFullHangar(c);
        fillVault(c);
        c->stationPage = static_cast<int32_t>(state.range(0));
    };
    halcyra::bench::timePresentedHubFrames(state, "hub bench", setup, state.range(1) != 0);
}
BENCHMARK(BM_DockedHubPresented)
    ->ArgNames({"page", "kept"})
    ->ArgsProduct({{3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
