#pragma once
// What a benchmark's frames cost the processor, and what a kept window's frames drew: the counters
// the frame benchmarks report.
#include <benchmark/benchmark.h>
#include <time.h>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"

namespace halcyra::bench {

// Processor milliseconds of a clock: CLOCK_THREAD_CPUTIME_ID for the drawing thread,
// CLOCK_PROCESS_CPUTIME_ID for every thread, the rasteriser's included.
inline double cpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// Per frame between two counts of the kept window: the frames drawn nowhere, the part of the
// window drawn again, and the frames drawn at once or whole. Nothing when no frame was kept.
inline void reportKeptFrames(benchmark::State& state, const GameClient* c,
                             const platform::KeptFrameCounts& before,
                             const platform::KeptFrameCounts& after) {
    const double frames = static_cast<double>(after.frames - before.frames);
    if (frames <= 0) return;
    const double screen = static_cast<double>(c->clientWidth) * c->clientHeight;
    state.counters["unchanged_frames"] =
        static_cast<double>(after.unchanged - before.unchanged) / frames;
    state.counters["screens_drawn"] =
        static_cast<double>(after.pixelsDrawn - before.pixelsDrawn) / screen / frames;
    state.counters["settled_frames"] = static_cast<double>(after.settled - before.settled) / frames;
    state.counters["whole_frames"] = static_cast<double>(after.whole - before.whole) / frames;
}

}  // namespace halcyra::bench
