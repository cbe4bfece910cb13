// One busy interface frame through the text overlay: 300 text items and 100 shapes in 25 flushes,
// drawn three ways in turn so that one run prints how they compare:
//   from nothing  an overlay that keeps no pixels and builds every text's layout afresh,
//   one counter   the frame before it with one number changed,
//   steady        exactly the frame before it.
// Runs on Mesa's software rasteriser through SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise. The steady frames alone (for profiling) are followed each by a frame that only clears
// the window and waits for the rasteriser: every frame pays that much whatever the overlay does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include <time.h>

#include "bench/support/frame_costs.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "platform/window/window.h"
#include "render/graphics_startup.h"
#include "render/kit/text_overlay.h"
#include "shell/main_window.h"

namespace {

using halcyra::Color;
using halcyra::TextOverlay;

constexpr int kFlushes = 25;
constexpr int kTextsPerFlush = 12;
constexpr int kShapesPerFlush = 4;
// The text that shows the changing number in a "one counter" frame.
constexpr int kCounterText = 7 * kTextsPerFlush + 2;

struct Frame {
    std::array<std::string, kFlushes * kTextsPerFlush> texts;
    Frame() {
        char line[96];
        for (size_t i = 0; i < texts.size(); ++i) {
            switch (i % 4) {
                case 0:
                    std::snprintf(line, sizeof(line), "CARGO SLOT %zu", i);
                    break;
                case 1:
                    std::snprintf(line, sizeof(line), "%zu,250 BURST", i);
                    break;
                case 2:
                    std::snprintf(line, sizeof(line), "Distance %zu.5 Rz", i);
                    break;
                default:
                    std::snprintf(line, sizeof(line), "Raider wing %zu sighted near the gate", i);
            }
            texts[i] = line;
        }
    }
};

// The panels of a 1280 x 720 layout, spread over the window's size.
void drawFrameOfText(halcyra::platform::GpuDevice* device, TextOverlay& o, const Frame& frame,
                     int width, int height, int counter) {
    const Color white{0.9f, 0.95f, 1.0f, 1.0f};
    const Color amber{1.0f, 0.7f, 0.2f, 0.8f};
    const float sx = static_cast<float>(width) / 1280.0f;
    const float sy = static_cast<float>(height) / 720.0f;
    halcyra::platform::clearTarget(device, 0.02f, 0.03f, 0.05f, 1.0f);
    char number[32];
    for (int f = 0; f < kFlushes; ++f) {
        // Each layer is a panel somewhere on the screen.
        const float px = 20.0f + static_cast<float>((f % 5) * 250) * sx;
        const float py = 20.0f + static_cast<float>((f / 5) * 140) * sy;
        for (int s = 0; s < kShapesPerFlush; ++s) {
            const float x = px + 30.0f + s * 50.0f;
            if (s == 0) o.addCircle(x, py + 20, 14, 2, amber);
            if (s == 1) o.addProgressRing(x, py + 20, 14, 3, 0.6f, amber);
            if (s == 2) o.addLine(x - 14, py + 6, x + 14, py + 34, 2, amber);
            if (s == 3) o.addArc(x, py + 20, 16, 8, 0.3f, 2.0f, amber);
        }
        for (int t = 0; t < kTextsPerFlush; ++t) {
            const int index = f * kTextsPerFlush + t;
            std::string_view text = frame.texts[index];
            if (index == kCounterText) {
                std::snprintf(number, sizeof(number), "Distance %d.5 Rz", counter);
                text = number;
            }
            const bool wrap = t == kTextsPerFlush - 1;
            o.addText(text, {px, py + 40 + t * 8.0f, 230, wrap ? 40.0f : 16.0f},
                      static_cast<halcyra::TextStyle>(t % 8),
                      static_cast<halcyra::TextAlign>(t % 3), white, 1.0f, wrap);
        }
        o.flush();
    }
    // Waits for the rasteriser, so that the time includes the drawing.
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(device, 0, 0, 1, 1, rgba);
}

struct FrameCost {
    double wall = 0.0;  // milliseconds, the rasteriser's work included
    double main = 0.0;  // milliseconds of the thread that draws
    double work = 0.0;  // processor milliseconds of every thread, the rasteriser's included
    FrameCost& operator+=(const FrameCost& o) {
        wall += o.wall, main += o.main, work += o.work;
        return *this;
    }
};

using halcyra::bench::cpuMilliseconds;

// What drawing one frame costs, the wait for the rasteriser included.
template <typename Draw>
FrameCost timed(Draw draw) {
    const double main = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double work = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    draw();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - main,
            cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - work};
}

FrameCost costOf(halcyra::platform::GpuDevice* device, TextOverlay& o, const Frame& frame,
                 int width, int height, int counter) {
    return timed([&] { drawFrameOfText(device, o, frame, width, height, counter); });
}

// A frame with no overlay at all: the clear, and the wait for the rasteriser.
FrameCost costOfClearOnly(halcyra::platform::GpuDevice* device) {
    return timed([&] {
        halcyra::platform::clearTarget(device, 0.02f, 0.03f, 0.05f, 1.0f);
        uint8_t rgba[4];
        halcyra::platform::readTargetPixels(device, 0, 0, 1, 1, rgba);
    });
}

// Frames from nothing, with one counter changed, and steady, in turn, and how they compare.
void measureThreeWays(benchmark::State& state, halcyra::platform::GpuDevice* device,
                      TextOverlay& warm, TextOverlay& cold, const Frame& frame, int width,
                      int height) {
    int counter = 0;
    FrameCost nothing, changed, steady;
    for (auto _ : state) {
        const FrameCost a = costOf(device, cold, frame, width, height, counter);
        ++counter;
        const FrameCost b = costOf(device, warm, frame, width, height, counter);
        const FrameCost c = costOf(device, warm, frame, width, height, counter);
        nothing += a, changed += b, steady += c;
        state.SetIterationTime((a.wall + b.wall + c.wall) * 1e-3);
    }
    using benchmark::Counter;
    state.counters["nothing_ms"] = Counter(nothing.wall, Counter::kAvgIterations);
    state.counters["counter_ms"] = Counter(changed.wall, Counter::kAvgIterations);
    state.counters["steady_ms"] = Counter(steady.wall, Counter::kAvgIterations);
    state.counters["nothing/steady"] = nothing.wall / steady.wall;
    state.counters["counter/steady"] = changed.wall / steady.wall;
    // The drawing thread's own time, without the rasteriser's threads.
    state.counters["main_nothing/steady"] = nothing.main / steady.main;
    state.counters["main_counter/steady"] = changed.main / steady.main;
    // Processor time of every thread, the rasteriser's included: what the frame costs the
    // machine, less swayed than the wall time by other work that delays a rasteriser thread.
    state.counters["work_nothing/steady"] = nothing.work / steady.work;
    state.counters["work_counter/steady"] = changed.work / steady.work;
}

void BM_OverlayFrames(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!halcyra::platform::initWindowing(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    halcyra::platform::WindowDesc desc;
    desc.title = "text bench";
    desc.clientWidth = width;
    desc.clientHeight = height;
    halcyra::platform::Window* window = halcyra::platform::createWindow(desc, &error);
    {
        halcyra::GameClient client;
        client.hwnd = window;
        // Two overlays on one window: the client's, warm, and one that starts from nothing on
        // every frame.
        TextOverlay& warm = client.textOverlay;
        TextOverlay cold;
        if (window == nullptr || !halcyra::createGraphicsDevice(&client) ||
            !halcyra::resizeMainTarget(&client) || !warm.attachToSwapChain(client.device, window) ||
            !cold.attachToSwapChain(client.device, window)) {
            state.SkipWithError("no graphics");
            halcyra::platform::shutdownWindowing();
            return;
        }
        halcyra::platform::setLayoutCacheEnabled(cold.textContext(), false);
        cold.setKeepFlushPixels(false);
        const Frame frame;
        drawFrameOfText(client.device, warm, frame, width, height, 0);
        drawFrameOfText(client.device, cold, frame, width, height, 0);
        if (state.range(2) == 1) {
            // Steady frames alone, for profiling what a repeated frame still costs.
            FrameCost steady, cleared;
            for (auto _ : state) {
                const FrameCost c = costOf(client.device, warm, frame, width, height, 0);
                steady += c;
                state.SetIterationTime(c.wall * 1e-3);
                cleared += costOfClearOnly(client.device);
            }
            using benchmark::Counter;
            state.counters["clear_only_ms"] = Counter(cleared.wall, Counter::kAvgIterations);
            state.counters["clear_only_work_ms"] = Counter(cleared.work, Counter::kAvgIterations);
            state.counters["steady_ms"] = Counter(steady.wall, Counter::kAvgIterations);
            state.counters["steady_work_ms"] = Counter(steady.work, Counter::kAvgIterations);
            state.counters["steady_main_ms"] = Counter(steady.main, Counter::kAvgIterations);
        } else {
            measureThreeWays(state, client.device, warm, cold, frame, width, height);
        }
        state.counters["kept_MiB"] = static_cast<double>(warm.keptPixelBytes()) / (1 << 20);
        state.counters["software"] = halcyra::platform::gpuDeviceInfo(client.device).software;
        cold.releaseTarget();
        warm.releaseTarget();
        halcyra::platform::destroyGpuDevice(client.device);
        client.device = nullptr;
    }
    halcyra::platform::shutdownWindowing();
}

// Width, height, and 1 to draw only steady frames.
BENCHMARK(BM_OverlayFrames)
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
