// The helm at 1280 x 720 on Mesa's software rasteriser: the NAV SYSTEM panel unfolded with the
// ship cruising (status line, ALL STOP button, cruise marker and the gauge's 64 bands under the
// knob) and the ship status dial with its three rings, in the busy in-flight frame, and alone on
// a cleared window drawn anew every frame (the overlay keeps no pixels) or repeated while nothing
// changes (the overlay composites what it kept). The ship holds its course, so a repeated frame
// draws what the last one drew. Each iteration ends by reading one pixel back, so the GL work is
// inside it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/busy_scene.h"
#include "bench/support/hud_panel_scenes.h"
#include "bench/support/window_scene.h"
#include "bench/support/world_overlays.h"
#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/nav_panel_drawing.h"
#include "hud/nav/ship_status_dial.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/zone_feature_rings.h"
#include "sim/flight/flight_controls.h"
#include "tests/world_frame/busy_world.h"

namespace {

using halcyra::GameClient;

// Cruising on a course the ship already holds, the panel open, the rings part full.
void cruise(GameClient* c) {
    c->navPanelExpanded = 1;
    halcyra::bench::cruiseOnCourse(c);
}

void readBack(GameClient* c) {
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

[[gnu::noipa]] void navFrame(GameClient* c) {
    c->clientClock += 1.0f / 60.0f;
    halcyra::drawFrame(c, false);
    halcyra::testing::queueBusyTexts(c, 300);
    halcyra::flushAllLayers(c);
    readBack(c);
}

void BM_BusyFrameWithNavPanel(benchmark::State& state) {
    halcyra::bench::BusyScene scene;
    if (!scene.open("nav panel bench", true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    cruise(c);
    scene.keepFreedMemory();
    for (int i = 0; i < 3; ++i)
        navFrame(c);
    for (auto _ : state)
        navFrame(c);
    // What the frame had to draw, so a run whose panel was hidden or folded shows it.
    state.counters["panel"] = halcyra::isNavPanelVisible(c) && c->navPanelExpanded ? 1.0 : 0.0;
    state.counters["underWay"] = halcyra::isShipUnderWay(c) ? 1.0 : 0.0;
}
BENCHMARK(BM_BusyFrameWithNavPanel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The same frame with every world effect overlay at its most as well: the busiest in-flight
// frame the helm is drawn in.
void BM_BusyFrameWithNavPanelAndOverlays(benchmark::State& state) {
    halcyra::bench::BusyScene scene;
    if (!scene.open("nav panel bench", true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    cruise(c);
    halcyra::bench::Overlays overlays;
    halcyra::bench::setOverlays(c, static_cast<int64_t>(halcyra::kPulseWaveLimit),
                                halcyra::bench::kBusyEmpRings, &overlays);
    scene.keepFreedMemory();
    auto frame = [&] {
        halcyra::drawZoneFeatureRings(c, &overlays.layout);
        navFrame(c);
    };
    for (int i = 0; i < 3; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["empRings"] = static_cast<double>(c->empPulseRings.size());
    state.counters["pulseWaves"] = static_cast<double>(c->pulseWaves.size());
}
BENCHMARK(BM_BusyFrameWithNavPanelAndOverlays)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Fixed runs for instruction counts (valgrind --toggle-collect='*navFrame*').
void BM_CountedBusyFrameWithNavPanel(benchmark::State& state) {
    BM_BusyFrameWithNavPanel(state);
}
BENCHMARK(BM_CountedBusyFrameWithNavPanel)->Iterations(20);

[[gnu::noipa]] void drawHelmFrame(GameClient* c) {
    halcyra::bench::drawAloneOnClearedWindow(c, [c] {
        halcyra::drawSpeedReadout(c);
        halcyra::drawNavPanel(c);
    });
}

// The helm alone, the client in flight with no world around it. kept 0: every frame draws anew;
// kept 1: a frame that queues what the one before queued only composites the kept pixels.
void BM_Helm(benchmark::State& state) {
    halcyra::bench::WindowScene scene;
    if (!scene.open("nav panel bench")) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    cruise(c);
    scene.keepFreedMemory();
    halcyra::bench::timeKeptFrames(state, c, state.range(0) != 0, [c] { drawHelmFrame(c); });
}
BENCHMARK(BM_Helm)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
