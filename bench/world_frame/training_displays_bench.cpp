// The training grounds displays at 1280 x 720 on Mesa's software rasteriser, each alone on a
// cleared window, drawn anew every frame or repeated while nothing changes: the TRAINING GROUNDS
// panel docked at the grounds with a button hovered; a match's status line, an orientation ring
// and the result banner; and the spectator overlay with the whole arena on screen. Each iteration
// ends by reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/training/arena_watch.h"
#include "hud/training/training_displays.h"
#include "hud/training/training_grounds_panel.h"
#include "sim/missions/training_arena.h"
#include "sim/station_steps/station_services.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;
using halcyra::WorldPoint;

// A surface system wide enough to hold the grounds far from its centre.
void atTheGrounds(GameClient* c) {
    halcyra::zoneBounds = halcyra::ZoneBounds{96000, 54000, 0, 0};
    const WorldPoint centre = halcyra::trainingGroundsLayout(c).centre;
    c->entities[0].x = centre.x;
    c->entities[0].y = centre.y;
}

void holdGroundsPanel(GameClient* c) {
    atTheGrounds(c);
    auto& net = halcyra::testing::NetworkClientAccess::state(c->network);
    net.zoneLayoutPresent = 1;
    net.zoneLayout.zoneClass = 2;
    net.zoneLayout.sites = {{31, 15, 0, c->entities[0].x, c->entities[0].y, 150.0f}};
    c->docked = 1;
    c->currentZoneKind = 6;
    const halcyra::UiRect b = halcyra::stationServiceRect(c, 8);
    c->mouseX = static_cast<int32_t>(b.x + 0.5f * b.width);
    c->mouseY = static_cast<int32_t>(b.y + 0.5f * b.height);
}

void holdMatch(GameClient* c) {
    atTheGrounds(c);
    c->trainingArenaActive = 1;
    c->arenaOrientationSeconds = 6.5f;
    c->trainingSparring = 1;
    c->trainingRingOut = 1;
}

void holdSpectator(GameClient* c) {
    atTheGrounds(c);
    c->spectatorView = 1;
    c->spectatorScale = 0.03f;
    c->spectatorCentre = halcyra::trainingGroundsLayout(c).centre;
    c->spectatorFollowPilot = 77;
}

// kept 0: every frame draws anew; kept 1: a frame that queues what the one before queued only
// composites the kept pixels.
void keptAndNot(benchmark::internal::Benchmark* b) {
    b->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}

void BM_TrainingGroundsPanel(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "training displays bench", holdGroundsPanel,
                                    [](GameClient* c) { halcyra::drawTrainingGroundsPanel(c); });
    halcyra::zoneBounds = halcyra::kOpenZoneBounds;
}
BENCHMARK(BM_TrainingGroundsPanel)->Apply(keptAndNot);

void BM_TrainingMatchDisplays(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "training displays bench", holdMatch, [](GameClient* c) {
        const WorldPoint own{c->entities[0].x, c->entities[0].y};
        halcyra::drawOrientationCountdown(c, own, 1, 0, c->arenaOrientationSeconds);
        halcyra::drawTrainingResult(c);
        halcyra::drawTrainingStatusLine(c);
    });
    halcyra::zoneBounds = halcyra::kOpenZoneBounds;
}
BENCHMARK(BM_TrainingMatchDisplays)->Apply(keptAndNot);

void BM_SpectatorOverlay(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "training displays bench", holdSpectator,
                                    [](GameClient* c) { halcyra::drawSpectatorOverlay(c); });
    halcyra::zoneBounds = halcyra::kOpenZoneBounds;
}
BENCHMARK(BM_SpectatorOverlay)->Apply(keptAndNot);

}  // namespace
