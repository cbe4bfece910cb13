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
#include "bench/support/world_overlays.h"
#include "client/game_client.h"
#include "hud/chart/zone_backdrop.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/camera.h"
#include "render/frame_composer.h"
#include "render/graphics_startup.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_pipeline.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/sensor_scope.h"
#include "render/world/effect_rings.h"
#include "render/world/space_dust.h"
#include "render/world/world_markers.h"
#include "render/world/zone_feature_rings.h"
#include "shell/main_window.h"
#include "sim/combat/world_fields.h"
#include "tests/world_frame/busy_world.h"

namespace {

using halcyra::GameClient;
using halcyra::bench::kBusyEmpRings;
using halcyra::bench::Overlays;
using halcyra::bench::setOverlays;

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

// `dress` adds to the busy scene before its frames.
void runBusyFrames(benchmark::State& state, bool moving, int warmUpFrames = 3,
                   void (*dress)(GameClient*) = nullptr) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    if (dress != nullptr) dress(c);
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

// The busy frame inside the generated cave, its busiest walls in view as scaffolding.
void BM_BusyWorldFrameInCave(benchmark::State& state) {
    runBusyFrames(state, false, 3, halcyra::testing::addCaveWalls);
}
BENCHMARK(BM_BusyWorldFrameInCave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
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

// The busy frame with every world effect overlay at its most (bench/support/world_overlays.h).
// Arguments: the pulse waves and the EMP rings held, to split the cost between them.
void BM_BusyWorldFrameWithOverlays(benchmark::State& state) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    Overlays overlays;
    setOverlays(c, state.range(0), state.range(1), &overlays);
    float homeX = c->entities[0].x, homeY = c->entities[0].y;
    auto frame = [&](int n) {
        halcyra::drawZoneFeatureRings(c, &overlays.layout);
        drawBusyFrame(c, homeX, homeY, n, false);
    };
    int n = 0;
    while (n < 3)
        frame(++n);
    for (auto _ : state)
        frame(++n);
    state.counters["pulseWaves"] = static_cast<double>(c->pulseWaves.size());
    state.counters["empRings"] = static_cast<double>(c->empPulseRings.size());
}
BENCHMARK(BM_BusyWorldFrameWithOverlays)
    ->ArgNames({"waves", "emp"})
    ->Args({static_cast<int64_t>(halcyra::kPulseWaveLimit), kBusyEmpRings})
    ->Args({static_cast<int64_t>(halcyra::kPulseWaveLimit), 6})
    ->Args({0, kBusyEmpRings})
    ->Args({static_cast<int64_t>(halcyra::kPulseWaveLimit), 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The busy frame's costliest overlay layers on their own, each drawn on a cleared window as the
// frame draws it, with the clock moving so that animated layers change every iteration: the time
// split of the frame's main thread (the whole frame is BM_BusyWorldFrame, with the world effect
// overlays at their most, as the four overlay layers draw them, BM_BusyWorldFrameWithOverlays).
// The scaffold backdrop is timed over the cave's busiest walls and over a view wholly built up,
// every cell a module, the most quads it can draw at the default zoom.
enum class Layer {
    RiftGates,
    SensorScope,
    JurisdictionRings,
    BusyTexts,
    SpaceDust,
    EmpRings,
    PulseWaves,
    FeatureRings,
    CaveScaffolding,
    FullScaffolding
};

void fillViewWithTerrain(GameClient* c) {
    constexpr int32_t kColumns = 56, kRows = 34;
    constexpr float kCell = 120.0f;
    halcyra::TerrainTile tile;
    tile.originX = c->entities[0].x - 0.5f * kColumns * kCell;
    tile.originY = c->entities[0].y - 0.5f * kRows * kCell;
    tile.columns = kColumns;
    tile.rows = kRows;
    tile.cellSize = kCell;
    tile.cells.assign(static_cast<size_t>(kColumns) * kRows, 1);
    c->terrainTiles = {tile};
    c->backdropRefresh = 1;
}

void BM_BusyFrameLayer(benchmark::State& state) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    const Layer layer = static_cast<Layer>(state.range(0));
    Overlays overlays;
    if (layer >= Layer::SpaceDust && layer <= Layer::FeatureRings)
        setOverlays(c, static_cast<int64_t>(halcyra::kPulseWaveLimit), kBusyEmpRings, &overlays);
    if (layer == Layer::CaveScaffolding) halcyra::testing::addCaveWalls(c);
    if (layer == Layer::FullScaffolding) fillViewWithTerrain(c);
    const float s = halcyra::pixelsPerWorldUnit(c);
    const float hx = static_cast<float>(c->clientWidth) * 0.5f / s + 112.0f;
    const float hy = static_cast<float>(c->clientHeight) * 0.5f / s + 112.0f;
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
            case Layer::SpaceDust:
                halcyra::flushBatchAndRestore2DStates(c);
                halcyra::drawSpaceDust(c);
                break;
            case Layer::EmpRings:
                halcyra::flushBatchAndRestore2DStates(c);
                halcyra::drawEmpPulses(c);
                break;
            case Layer::PulseWaves:
                halcyra::drawPulseWaves(c);
                break;
            case Layer::FeatureRings:
                halcyra::drawZoneFeatureRings(c, &overlays.layout);
                break;
            case Layer::CaveScaffolding:
            case Layer::FullScaffolding:
                halcyra::platform::setBlendMode(c->device, halcyra::platform::BlendMode::Alpha);
                halcyra::refreshZoneBackdrop(c, hx, hy);
                halcyra::platform::setBlendMode(c->device, halcyra::platform::BlendMode::Opaque);
                break;
        }
        halcyra::flushAllLayers(c);
        halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
        benchmark::DoNotOptimize(rgba);
    }
}
BENCHMARK(BM_BusyFrameLayer)
    ->ArgName("layer")
    ->DenseRange(0, static_cast<int>(Layer::FullScaffolding))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The scaffold pieces of the cave's walls built afresh, as after a change of its tiles.
void BM_ScaffoldPiecesOfTheCave(benchmark::State& state) {
    auto c = std::make_unique<GameClient>();
    c->rng.seed(20261218u);
    halcyra::testing::addCaveWalls(c.get());
    size_t pieces = 0;
    for (auto _ : state) {
        const std::vector<halcyra::ScaffoldPiece> built =
            halcyra::collectOccupiedTerrainCells(c->terrainTiles);
        pieces = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ScaffoldPiecesOfTheCave)->Unit(benchmark::kMillisecond);

}  // namespace
