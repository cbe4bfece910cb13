// A flight frame in an escort instance at 1280 x 720 on Mesa's software rasteriser: the busy
// zone with the convoy HUD up (an attacked freighter with enemy locks, the own ship flying) and
// the escort route in view: the depot's structures beaming to their asteroids, the freighter with
// its bar, and the pickup, delivery and midway captions. Each iteration ends by reading one
// pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/busy_scene.h"
#include "client/game_client.h"
#include "sim/zones/zone_objects.h"
#include "tests/hud_escort/convoy_fixture.h"

namespace {

using halcyra::GameClient;

void flyEscort(GameClient* c) {
    c->escortMode = 1;
    c->escortInstance = 1;
    halcyra::testing::ConvoyStatus s;
    s.freighter = {420.0f, 260.0f};
    s.underAttack = 1;
    s.enemyLocks = 6;
    s.seconds = 88.9f;
    halcyra::testing::holdConvoyStatus(*c, s);
    c->freighterTrack = halcyra::FreighterTrack{};
    c->freighterTrack.position = {400.0f, 250.0f};
    c->freighterTrack.heading = 0.3f;
    c->freighterTrack.valid = 1;
    c->escortPickupPoint = {-900.0f, 0.0f};
    c->escortDeliveryPoint = {1500.0f, 500.0f};
    c->midwayBasePoints = {{300.0f, -900.0f}, {-1400.0f, 800.0f}};
    for (int i = 0; i < 3; ++i) {
        halcyra::WorldObstacle rock;
        rock.x = -700.0f + 200.0f * static_cast<float>(i);
        rock.y = i % 2 == 0 ? -600.0f : 600.0f;
        rock.radius = 40.0f;
        rock.active = 1;
        rock.placed = 1;
        rock.id = 9000 + i;
        c->obstacles.push_back(rock);
    }
}

[[gnu::noipa]] void convoyFrame(GameClient* c) {
    halcyra::bench::drawBusyFrame(c);
}

void BM_BusyFrameWithConvoyHud(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "convoy hud bench", flyEscort, convoyFrame);
}
BENCHMARK(BM_BusyFrameWithConvoyHud)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
