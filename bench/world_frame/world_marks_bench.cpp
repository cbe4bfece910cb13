// The world view's marks (lock brackets, the integrity bar, pilot labels, mining beams, the
// notices over the own ship and the shield clearance notice) over the busy zone at 1280 x 720 on
// Mesa's software rasteriser: the marks alone on a cleared window, drawn anew every frame (the
// overlay keeps no pixels) and repeated while nothing changes (it composites what it kept). Each
// iteration ends by reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/busy_scene.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "tests/world_frame/marked_world.h"

namespace {

using halcyra::GameClient;

// The busy zone with the marks held over it.
struct MarkedScene : halcyra::bench::BusyScene {
    bool open() {
        if (!BusyScene::open("world marks bench", false)) return false;
        GameClient* c = client.get();
        halcyra::testing::placeMarkedRocks(c);
        halcyra::testing::holdMarkedWorld(c, 40);
        keepFreedMemory();
        return true;
    }
};

[[gnu::noipa]] void drawMarksFrame(GameClient* c) {
    halcyra::platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
    halcyra::platform::clearTarget(c->device, 0.0f, 0.0f, 0.0f, 1.0f);
    halcyra::testing::drawWorldMarks(c);
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

// kept 0: every frame draws the marks anew; kept 1: a frame that queues what the one before
// queued only composites them. clock 0: nothing changes; clock 1: the beams' marks travel.
void BM_WorldMarks(benchmark::State& state) {
    MarkedScene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    c->textOverlay.setKeepFlushPixels(state.range(0) != 0);
    const float tick = state.range(1) != 0 ? 1.0f / 60.0f : 0.0f;
    for (int i = 0; i < 3; ++i)
        drawMarksFrame(c);
    for (auto _ : state) {
        c->clientClock += tick;
        drawMarksFrame(c);
    }
}
BENCHMARK(BM_WorldMarks)
    ->ArgNames({"kept", "clock"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
