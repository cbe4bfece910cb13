// A flight frame in an escort instance at 1280 x 720 on Mesa's software rasteriser: the busy
// zone with the convoy HUD up (an attacked freighter with enemy locks, the own ship flying) and
// the escort route in view: the depot's structures beaming to their asteroids, the freighter with
// its bar, and the pickup, delivery and midway captions. Each iteration ends by reading one
// pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/busy_scene.h"
#include "bench/support/hud_panel_scenes.h"
#include "client/game_client.h"

namespace {

using halcyra::GameClient;

[[gnu::noipa]] void convoyFrame(GameClient* c) {
    halcyra::bench::drawBusyFrame(c);
}

void BM_BusyFrameWithConvoyHud(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "convoy hud bench", halcyra::bench::flyEscort,
                                   convoyFrame);
}
BENCHMARK(BM_BusyFrameWithConvoyHud)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
