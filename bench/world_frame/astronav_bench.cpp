// The Astronav layer map at 1280 x 720 on Mesa's software rasteriser, open over the busy
// in-flight frame with the selection one band above the current layer, so every plane, tag and
// info row is drawn. Each iteration ends by reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/busy_scene.h"
#include "client/game_client.h"
#include "hud/astronav/astronav_rules.h"

namespace {

using halcyra::GameClient;

void openBusyAstronav(GameClient* c) {
    c->currentZoneKind = 2;
    c->astronavOpen = 1;
    c->astronavSelection = 3;
}

[[gnu::noipa]] void astronavFrame(GameClient* c) {
    halcyra::bench::drawBusyFrame(c);
}

void BM_BusyFrameWithAstronav(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "astronav bench", openBusyAstronav, astronavFrame);
}
BENCHMARK(BM_BusyFrameWithAstronav)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
