#pragma once
// A benchmark's client with its graphics in a 1280 x 720 window of its own (SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise) and no world around it, for a screen drawn alone
// on a cleared window; everything is released again at the end. The screen's frame is measured
// twice: drawn anew every time (the overlay keeps no pixels) and repeated while nothing changes
// (the overlay composites what it kept).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/bench_graphics.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra::bench {

struct WindowScene {
    std::unique_ptr<GameClient> client = std::make_unique<GameClient>();
    std::string error;

    // False with the reason in `error`.
    bool open(const char* title) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!platform::initWindowing(&error)) return false;
        return startBenchGraphics(client.get(), title, 1280, 720, &error);
    }
    // As the client's start-up ends, once the scene is set.
    static void keepFreedMemory() { platform::keepFreedMemoryForReuse(); }

    ~WindowScene() {
        stopBenchGraphics(client.get());
        client.reset();
        platform::shutdownWindowing();
    }
};

// One frame of a screen alone: the window cleared, the screen drawn and flushed, and one pixel
// read back so that the GL work is inside the frame.
template <typename Draw>
void drawAloneOnClearedWindow(GameClient* c, Draw draw) {
    platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
    platform::clearTarget(c->device, 0.0f, 0.0f, 0.0f, 1.0f);
    draw();
    flushAllLayers(c);
    uint8_t rgba[4];
    platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

// Times `frame` with the overlay keeping its pixels or not (`kept`), after three frames to warm
// up, and counts the flushes that only composited kept pixels.
template <typename Frame>
void timeKeptFrames(benchmark::State& state, GameClient* c, bool kept, Frame frame) {
    c->textOverlay.setKeepFlushPixels(kept);
    for (int i = 0; i < 3; ++i)
        frame();
    const uint64_t repeatedBefore = c->textOverlay.flushCounts().repeated;
    for (auto _ : state)
        frame();
    state.counters["repeated flushes"] =
        static_cast<double>(c->textOverlay.flushCounts().repeated - repeatedBefore);
}

// A screen alone in flight, with no world around it: `setup` opens it, then its frame is timed
// as `timeKeptFrames` does, kept or not as the benchmark's first argument says.
template <typename Setup, typename Draw>
void timeScreenAlone(benchmark::State& state, const char* title, Setup setup, Draw draw) {
    WindowScene scene;
    if (!scene.open(title)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    setup(c);
    scene.keepFreedMemory();
    timeKeptFrames(state, c, state.range(0) != 0,
                   [c, &draw] { drawAloneOnClearedWindow(c, [c, &draw] { draw(c); }); });
}

}  // namespace halcyra::bench
