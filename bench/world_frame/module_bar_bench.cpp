// The module bar in the busy in-flight frame at 1280 x 720 on Mesa's software rasteriser: the
// whole frame with a fitted ship whose bar shows a weapon's tooltip and the mining panel open on
// an asteroid; and the bar with its tooltip on its own, drawn anew every frame (the overlay keeps
// no pixels) and repeated while nothing changes (the overlay composites what it kept). Each
// iteration ends by reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "bench/support/bench_graphics.h"
#include "bench/support/busy_scene.h"
#include "bench/support/hud_panel_scenes.h"
#include "client/game_client.h"
#include "hud/modules/module_bar_drawing.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/graphics_startup.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_pipeline.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "shell/main_window.h"
#include "sim/modules/module_bar.h"
#include "tests/world_frame/busy_world.h"

namespace {

using halcyra::GameClient;

struct FittedScene : halcyra::bench::BusyScene {
    bool open(bool fitted = true) {
        if (!BusyScene::open("module bar bench", true)) return false;
        GameClient* c = client.get();
        halcyra::bench::placeMiningRock(c);
        if (fitted) halcyra::bench::fitFalchion(c);
        keepFreedMemory();
        return true;
    }
};

void readBack(GameClient* c) {
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

[[gnu::noipa]] void busyFrame(GameClient* c) {
    c->clientClock += 1.0f / 60.0f;
    halcyra::drawFrame(c, false);
    halcyra::testing::queueBusyTexts(c, 300);
    halcyra::flushAllLayers(c);
    readBack(c);
}

// The busy frame, the clock running: fitted 1 with the bar of the fitted ship, its tooltip and
// the mining panel; fitted 0 the busy world's own ship (a bar of the shields toggle alone).
void BM_BusyFrameWithModuleBar(benchmark::State& state) {
    FittedScene scene;
    if (!scene.open(state.range(0) != 0)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    for (int i = 0; i < 3; ++i)
        busyFrame(c);
    for (auto _ : state)
        busyFrame(c);
    state.counters["mining panel"] = c->selectedAsteroid != 0 ? 1 : 0;
}
BENCHMARK(BM_BusyFrameWithModuleBar)
    ->ArgName("fitted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
// Fixed runs for instruction counts (valgrind --toggle-collect='*busyFrame*').
void BM_CountedBusyFrameWithModuleBar(benchmark::State& state) {
    BM_BusyFrameWithModuleBar(state);
}
BENCHMARK(BM_CountedBusyFrameWithModuleBar)->ArgName("fitted")->Arg(0)->Arg(1)->Iterations(20);

// The bar with its tooltip alone on a cleared window. kept 0: the overlay keeps no pixels, so
// every frame draws the bar anew; kept 1: it keeps them, so a frame that queues what the one
// before queued only composites them. clock 0: nothing changes from frame to frame; clock 1: the
// clock runs, so the weapons' rims and the tooltip's hint pulse as in flight.
[[gnu::noipa]] void drawModuleBarFrame(GameClient* c) {
    halcyra::platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
    halcyra::platform::clearTarget(c->device, 0.0f, 0.0f, 0.0f, 1.0f);
    halcyra::drawModuleBar(c);
    halcyra::flushAllLayers(c);
    readBack(c);
}

void BM_ModuleBar(benchmark::State& state) {
    FittedScene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    c->textOverlay.setKeepFlushPixels(state.range(0) != 0);
    const float tick = state.range(1) != 0 ? 1.0f / 60.0f : 0.0f;
    for (int i = 0; i < 3; ++i)
        drawModuleBarFrame(c);
    const uint64_t repeatedBefore = c->textOverlay.flushCounts().repeated;
    for (auto _ : state) {
        c->clientClock += tick;
        drawModuleBarFrame(c);
    }
    state.counters["repeated flushes"] =
        static_cast<double>(c->textOverlay.flushCounts().repeated - repeatedBefore);
}
BENCHMARK(BM_ModuleBar)
    ->ArgNames({"kept", "clock"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
// Fixed runs for instruction counts under a profiler (--benchmark_filter=BM_CountedModuleBar;
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*drawModuleBarFrame*').
void BM_CountedModuleBar(benchmark::State& state) {
    BM_ModuleBar(state);
}
BENCHMARK(BM_CountedModuleBar)
    ->ArgNames({"kept", "clock"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(50);

}  // namespace
