// Processor time of one busy in-flight frame of the main window at 1280 x 720: a generated zone
// with its machine pilots, every effect list at its limit and 300 texts, drawn by the frame
// composer on Mesa's software rasteriser through SDL's offscreen driver (unless SDL_VIDEODRIVER
// says otherwise). Each iteration ends by reading one pixel back, so the GL work of the frame is
// inside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/support/bench_graphics.h"
#include "bench/support/busy_scene.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/geometry_batch.h"
#include "render/graphics_startup.h"
#include "render/sensor_scope.h"
#include "render/sprite_pipeline.h"
#include "render/texture_catalog.h"
#include "render/world_markers.h"
#include "shell/main_window.h"
#include "tests/world_frame/busy_world.h"

namespace {

using halcyra::GameClient;

// The busy zone with every effect list at its limit.
struct Scene : halcyra::bench::BusyScene {
    bool open() {
        if (!BusyScene::open("world frame bench", true)) return false;
        keepFreedMemory();
        return true;
    }
};

// One busy frame. When `moving`, the own ship, and the camera with it, sways a few pixels back and
// forth, so that every world mark stands at another place inside its pixel each frame.
void drawBusyFrame(GameClient* c, float homeX, float homeY, int frame, bool moving) {
    c->clientClock += 1.0f / 60.0f;
    if (moving) {
        c->entities[0].x = homeX + 40.0f * std::sin(0.05f * static_cast<float>(frame));
        c->entities[0].y = homeY + 25.0f * std::cos(0.037f * static_cast<float>(frame));
    }
    halcyra::drawFrame(c, false);
    halcyra::testing::queueBusyTexts(c, 300);
    halcyra::flushAllLayers(c);
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

// The frames that are timed, out of line so that a profiler can count exactly them
// (valgrind --collect-atstart=no --toggle-collect='*timedBusyFrame*').
[[gnu::noipa]] void timedBusyFrame(GameClient* c, float homeX, float homeY, int frame,
                                   bool moving) {
    drawBusyFrame(c, homeX, homeY, frame, moving);
}

void runBusyFrames(benchmark::State& state, bool moving, int warmUpFrames = 3) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    const float homeX = c->entities[0].x, homeY = c->entities[0].y;
    int frame = 0;
    // The first frames compile the rasteriser's shader variants and fill the text caches.
    while (frame < warmUpFrames)
        drawBusyFrame(c, homeX, homeY, ++frame, moving);
    for (auto _ : state)
        timedBusyFrame(c, homeX, homeY, ++frame, moving);
}

void BM_BusyWorldFrame(benchmark::State& state) {
    runBusyFrames(state, false);
}
BENCHMARK(BM_BusyWorldFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BusyWorldFrameMoving(benchmark::State& state) {
    runBusyFrames(state, true);
}
BENCHMARK(BM_BusyWorldFrameMoving)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Fixed runs of the moving frames, for instruction counts under a profiler, which is too slow for
// a timed run (--benchmark_filter=BM_CountedMovingFrames): the first frames after start-up, and
// frames once the pictures of every place the swaying camera visits are made (about 80 frames).
void BM_CountedMovingFrames(benchmark::State& state) {
    runBusyFrames(state, true, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CountedMovingFrames)
    ->ArgName("warm")
    ->Arg(3)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// The busy frame's costliest overlay layers on their own, each drawn on a cleared window as the
// frame draws it, with the clock moving so that animated layers change every iteration: the time
// split of the frame's main thread (the whole frame is BM_BusyWorldFrame).
enum class Layer { RiftGates, SensorScope, JurisdictionRings, BusyTexts };

void BM_BusyFrameLayer(benchmark::State& state) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    const Layer layer = static_cast<Layer>(state.range(0));
    uint8_t rgba[4];
    for (auto _ : state) {
        c->clientClock += 1.0f / 60.0f;
        halcyra::platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
        halcyra::platform::clearTarget(c->device, 0.0f, 0.0f, 0.0f, 1.0f);
        switch (layer) {
            case Layer::RiftGates:
                for (const halcyra::ZoneGate& gate : c->gates)
                    halcyra::drawRiftGate(c, halcyra::riftGateRecord(gate));
                break;
            case Layer::SensorScope:
                halcyra::drawSensorScope(c);
                break;
            case Layer::JurisdictionRings:
                halcyra::drawJurisdictionZone(c);
                break;
            case Layer::BusyTexts:
                halcyra::testing::queueBusyTexts(c, 300);
                break;
        }
        halcyra::flushAllLayers(c);
        halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
        benchmark::DoNotOptimize(rgba);
    }
}
BENCHMARK(BM_BusyFrameLayer)
    ->ArgName("layer")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
