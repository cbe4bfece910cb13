#pragma once
// Times the whole docked frame as the main loop draws and presents it, with `setup`'s page open.
//
// It wants an X server (xvfb-run), as the client runs: there the window keeps its frames (kept 1)
// and an unchanged frame is drawn again only where it changed; kept 0 draws and presents the same
// frame whole. Without a display SDL's offscreen driver draws every frame whole. The clock moves a
// sixtieth of a second a frame; main_ms is the drawing thread's processor time per frame, work_ms
// that of every thread (the rasteriser's included), allocs the heap allocations a frame makes once
// warm (the program links the counting operator new).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>

#include "bench/support/busy_scene.h"
#include "bench/support/frame_costs.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::bench {

template <typename Setup>
void timePresentedHubFrames(benchmark::State& state, const char* title, Setup setup, bool kept) {
    const char* display = ::getenv("DISPLAY");
    ::setenv("SDL_VIDEODRIVER", display != nullptr && *display != '\0' ? "x11" : "offscreen", 0);
    BusyScene scene;
    if (!scene.open(title, true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    setup(c);
    state.SetLabel(::getenv("SDL_VIDEODRIVER"));
    // Frames follow each other at once: the benchmark times the frames, not the display.
    platform::setPresentClock(c->device, {platform::systemPresentClock().now, [](int64_t) {}});
    scene.keepFreedMemory();
    const auto draw = [c, kept] {
        c->clientClock += 1.0f / 60.0f;
        if (kept) {
            drawFrame(c, true);
        } else {
            drawFrame(c, false);
            presentFrame(c);
        }
    };
    // One pixel read back puts the GL work inside the frame; its buffer is the benchmark's own
    // allocation, so it is left out of the count.
    const auto readBack = [c] {
        uint8_t rgba[4];
        platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
        benchmark::DoNotOptimize(rgba);
    };
    for (int i = 0; i < 3; ++i) {
        draw();
        readBack();
    }
    const platform::KeptFrameCounts before = platform::keptFrameCounts(c->device);
    double work = 0.0, main = 0.0;
    int64_t allocations = 0;
    for (auto _ : state) {
        const double w = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double m = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const int64_t a = testing::heapAllocations();
        draw();
        allocations += testing::heapAllocations() - a;
        readBack();
        work += cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - w;
        main += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - m;
    }
    using benchmark::Counter;
    state.counters["work_ms"] = Counter(work, Counter::kAvgIterations);
    state.counters["main_ms"] = Counter(main, Counter::kAvgIterations);
    state.counters["allocs"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
    reportKeptFrames(state, c, before, platform::keptFrameCounts(c->device));
}

}  // namespace halcyra::bench
