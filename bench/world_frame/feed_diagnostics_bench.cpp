// The system feed, full and scrolled back, and the diagnostics overlay with every figure, at
// 1280 x 720 on Mesa's software rasteriser, each drawn alone on a cleared window: anew every
// frame, or repeated while nothing changes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/diagnostics/diagnostics_overlay.h"
#include "hud/feed/system_feed.h"
#include "sim/notices.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

void holdFullFeed(GameClient* c) {
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    c->systemFeedOpened = 1;
    c->systemFeed.clear();
    for (int i = 0; i < 100; ++i)
        c->systemFeed.push_back(halcyra::SystemFeedEntry{
            "WAYPOINT " + std::to_string(i) + " REACHED AFTER A LONG CRUISE", 5.0f,
            static_cast<uint16_t>(i % 4 + 1), static_cast<halcyra::NoticeCategory>(i % 6)});
    c->systemFeedScroll = 40;
}

void holdBusyDiagnostics(GameClient* c) {
    auto& s = halcyra::testing::NetworkClientAccess::state(c->network).status;
    s.online = 1;
    s.pingMs = 48;
    s.lossLocalPercent = 0.25f;
    s.lossRemotePercent = 1.5f;
    s.jitterMs = 3.2f;
    s.queueDelayMs = 1234.5f;
    s.outPacketsPerSecond = 1234.5f;
    s.secondsSinceStateTransfer = 0.5f;
    c->frameSummary =
        halcyra::FrameTimeSummary{59.9f, 16.7f, 33.1f, 1.2f, 4.8f, 6.3f, 11.9f, 2.1f, 9.4f, 60};
    c->frameSummaryReady = 1;
    c->diagnosticsOpen = 1;
}

template <typename Hold, typename Draw>
void timeAlone(benchmark::State& state, const char* title, Hold hold, Draw draw) {
    halcyra::bench::WindowScene scene;
    if (!scene.open(title)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    hold(c);
    scene.keepFreedMemory();
    halcyra::bench::timeKeptFrames(state, c, state.range(0) != 0, [c, draw] {
        halcyra::bench::drawAloneOnClearedWindow(c, [c, draw] { draw(c); });
    });
}

void BM_SystemFeed(benchmark::State& state) {
    timeAlone(state, "system feed bench", holdFullFeed, halcyra::drawSystemFeed);
}
BENCHMARK(BM_SystemFeed)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DiagnosticsOverlay(benchmark::State& state) {
    timeAlone(state, "diagnostics bench", holdBusyDiagnostics, halcyra::drawDiagnosticsOverlay);
}
BENCHMARK(BM_DiagnosticsOverlay)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
