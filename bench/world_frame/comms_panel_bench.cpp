// The comms window at 1280 x 720 on Mesa's software rasteriser: the log full of wrapped lines, the
// input open on a draft longer than its field, a location attached and the channel menu open, in
// the busy in-flight frame, and alone on a cleared window drawn anew every frame (the overlay keeps
// no pixels) or repeated while nothing changes (the overlay composites what it kept). The caret's
// clock stands still, so a repeated frame draws what the last one drew. Each iteration ends by
// reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/busy_scene.h"
#include "bench/support/hud_panel_scenes.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/comms/comms_drawing.h"
#include "hud/comms/comms_layout.h"
#include "hud/comms/shared_location.h"

namespace {

using halcyra::GameClient;

[[gnu::noipa]] void commsFrame(GameClient* c) {
    halcyra::bench::drawBusyFrame(c);
}

void BM_BusyFrameWithCommsPanel(benchmark::State& state) {
    bool shown = false;
    halcyra::bench::timeBusyFrames(state, "comms panel bench", halcyra::bench::openBusyComms,
                                   [&](GameClient* c) {
                                       commsFrame(c);
                                       shown = halcyra::commsWindowAvailable(c);
                                   });
    // What the frame had to draw, so a run whose window was hidden shows it.
    state.counters["window"] = shown ? 1.0 : 0.0;
}
BENCHMARK(BM_BusyFrameWithCommsPanel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The busy in-flight frame with the log full, the feed opened and the diagnostics overlay up (the
// feed gives way to the overlay while it is open).
void BM_BusyFrameWithCommsFeedAndDiagnostics(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(
        state, "comms feed and diagnostics bench",
        [](GameClient* c) {
            halcyra::bench::openBusyComms(c);
            halcyra::bench::holdFullFeed(c);
            halcyra::bench::holdBusyDiagnostics(c);
        },
        commsFrame);
}
BENCHMARK(BM_BusyFrameWithCommsFeedAndDiagnostics)->Unit(benchmark::kMillisecond)->MinTime(2.0);

[[gnu::noipa]] void drawCommsAlone(GameClient* c) {
    halcyra::drawCommsPanel(c);
}

// The window alone. kept 0: every frame draws anew; kept 1: a frame that queues what the one
// before queued only composites the kept pixels.
void BM_CommsPanel(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "comms panel bench", halcyra::bench::openBusyComms,
                                    drawCommsAlone);
}
BENCHMARK(BM_CommsPanel)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
