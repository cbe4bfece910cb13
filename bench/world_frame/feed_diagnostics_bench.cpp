// The system feed, full and scrolled back, and the diagnostics overlay with every figure, at
// 1280 x 720 on Mesa's software rasteriser, each drawn alone on a cleared window: anew every
// frame, or repeated while nothing changes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/hud_panel_scenes.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/diagnostics/diagnostics_overlay.h"
#include "hud/feed/system_feed.h"
#include "sim/notices.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

void BM_SystemFeed(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "system feed bench", halcyra::bench::holdFullFeed,
                                    halcyra::drawSystemFeed);
}
BENCHMARK(BM_SystemFeed)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DiagnosticsOverlay(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "diagnostics bench", halcyra::bench::holdBusyDiagnostics,
                                    halcyra::drawDiagnosticsOverlay);
}
BENCHMARK(BM_DiagnosticsOverlay)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
