#pragma once
// A benchmark's client in the busy zone of tests/world_frame/busy_world.h, with its graphics in a
// window of its own through SDL's offscreen driver (unless SDL_VIDEODRIVER says otherwise), and
// everything released again at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "bench/support/bench_graphics.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/frozen_frame.h"
#include "render/pictures/geometry_batch.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra::bench {

struct BusyScene {
    std::unique_ptr<GameClient> client = std::make_unique<GameClient>();
    std::string error;

    // False with the reason in `error`; with `effectsAtLimits` every effect list is full.
    bool open(const char* title, bool effectsAtLimits) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!platform::initWindowing(&error)) return false;
        GameClient* c = client.get();
        if (!startBenchGraphics(c, title, 1280, 720, &error)) return false;
        if (!testing::buildBusyWorld(c, effectsAtLimits)) {
            error = c->startupError;
            return false;
        }
        return true;
    }
    // As the client's start-up ends, once the scene is set.
    static void keepFreedMemory() { platform::keepFreedMemoryForReuse(); }

    ~BusyScene() {
        GameClient* c = client.get();
        releaseFrozenFrame(c);
        stopBenchGraphics(c);
        client.reset();
        platform::shutdownWindowing();
    }
};

// Times the busy in-flight frame with `setup`'s screen open, after three frames to warm up: the
// composer's frame, 300 texts over it, the layers flushed and one pixel read back so that the GL
// work is inside it. `frame` wraps the frame for instruction counts.
template <typename Setup, typename Frame>
void timeBusyFrames(benchmark::State& state, const char* title, Setup setup, Frame frame) {
    BusyScene scene;
    if (!scene.open(title, true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    setup(c);
    scene.keepFreedMemory();
    for (int i = 0; i < 3; ++i)
        frame(c);
    for (auto _ : state)
        frame(c);
}

inline void drawBusyFrame(GameClient* c) {
    drawFrame(c, false);
    testing::queueBusyTexts(c, 300);
    flushAllLayers(c);
    uint8_t rgba[4];
    platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

}  // namespace halcyra::bench
