// The idle login screen, presented frame after frame as the main loop presents it, at 1280x720
// and 1920x1080 on Mesa's software rasteriser, beside a frame that only clears the window and
// presents it. Run it under an X server (xvfb-run), as the client runs: there the window keeps
// its frames and shows only what changed. Without a display it runs through SDL's offscreen
// driver, where frames are drawn whole; SDL_VIDEODRIVER chooses otherwise. The label names the
// driver.
// The clock moves a sixtieth of a second a frame, so the panel frame's running light and the
// caret change as they do on the screen. Presents are not paced: the counters are processor
// milliseconds of every thread per frame (work_ms, the rasteriser's threads included) and of the
// drawing thread (main_ms); cores_at_60Hz is what the frames cost a 60 Hz display. The screens
// are those of a client that cannot reach its server (as with HALCYRA_SERVER at a closed port),
// and the same with a status badge, which pulses every frame.
//
// BM_LoginScreenParts draws the parts of a frame drawn from nothing, cumulatively (the clear, the
// backdrop, the title picture, then the whole screen), to show where a whole frame's work goes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/support/bench_graphics.h"
#include "bench/support/frame_costs.h"
#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/graphics_startup.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/sprite_pipeline.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/ui_layout.h"
#include "shell/main_window.h"

namespace {

using halcyra::GameClient;
using halcyra::bench::cpuMilliseconds;
namespace platform = halcyra::platform;

struct Scene {
    std::unique_ptr<GameClient> client = std::make_unique<GameClient>();
    std::string error;

    bool open(int width, int height) {
        const char* display = ::getenv("DISPLAY");
        ::setenv("SDL_VIDEODRIVER", display != nullptr && *display != '\0' ? "x11" : "offscreen",
                 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // SDL's X11 driver now and then fails to start again in a process that shut it down
        // (each benchmark opens its own): it is given a few tries.
        bool windowing = false;
        for (int attempt = 0; attempt < 5 && !windowing; ++attempt) {
            windowing = platform::initWindowing(&error);
            if (!windowing) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!windowing) return false;
        GameClient* c = client.get();
        if (!halcyra::bench::startBenchGraphics(c, "login screen bench", width, height, &error))
            return false;
        // The screen of a client that cannot reach its server: no saved pilot, the name field
        // focused with its caret blinking, the server offline.
        c->outOfWorld = 1;
        c->frontScreen = 1;
        c->frontEndState = 0;
        c->loginFormMode = 2;
        c->pilotNameField.focused = 1;
        c->loginMessage = "CONNECTING TO PILOT SERVER";
        c->clientClock = 2.0f;
        // Frames follow each other at once: the benchmark times the frames, not the display.
        platform::setPresentClock(c->device, {platform::systemPresentClock().now, [](int64_t) {}});
        platform::keepFreedMemoryForReuse();
        return true;
    }

    ~Scene() {
        GameClient* c = client.get();
        halcyra::bench::stopBenchGraphics(c);
        client.reset();
        platform::shutdownWindowing();
    }
};

struct Cost {
    double work = 0.0;
    double main = 0.0;
};

// Runs `frame` once per iteration, with the wait for the rasteriser inside it.
template <typename Frame>
void timeFrames(benchmark::State& state, GameClient* c, Frame frame) {
    Cost cost;
    uint8_t rgba[4];
    for (auto _ : state) {
        const double work = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double main = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        c->clientClock += 1.0f / 60.0f;
        frame();
        platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
        benchmark::DoNotOptimize(rgba);
        cost.work += cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - work;
        cost.main += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - main;
    }
    using benchmark::Counter;
    state.counters["work_ms"] = Counter(cost.work, Counter::kAvgIterations);
    state.counters["main_ms"] = Counter(cost.main, Counter::kAvgIterations);
    state.counters["cores_at_60Hz"] = Counter(cost.work * 0.06, Counter::kAvgIterations);
}

enum class Screen { ClearOnly, Offline, StatusBadge };

// Width, height, and the screen.
void BM_LoginScreen(benchmark::State& state) {
    Scene scene;
    if (!scene.open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    state.SetLabel(::getenv("SDL_VIDEODRIVER"));
    const auto screen = static_cast<Screen>(state.range(2));
    if (screen == Screen::StatusBadge) c->loginMessage = "WAITING FOR PILOT SERVER";
    if (screen == Screen::ClearOnly) {
        timeFrames(state, c, [c] {
            platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
            platform::clearTarget(c->device, 0.008f, 0.012f, 0.028f, 1.0f);
            uint32_t code = 0;
            platform::presentWindow(c->device, c->hwnd, 1, &code);
        });
        return;
    }
    // Warm: the kept pixels and layouts exist, as after the screen's first seconds.
    for (int i = 0; i < 3; ++i)
        halcyra::drawFrame(c, true);
    const platform::KeptFrameCounts before = platform::keptFrameCounts(c->device);
    timeFrames(state, c, [c] { halcyra::drawFrame(c, true); });
    halcyra::bench::reportKeptFrames(state, c, before, platform::keptFrameCounts(c->device));
}
BENCHMARK(BM_LoginScreen)
    ->ArgNames({"w", "h", "screen"})
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Width, height, and the parts drawn: 0 the clear, 1 and the backdrop, 2 and the title picture,
// 3 the whole screen, drawn from nothing every frame.
void BM_LoginScreenParts(benchmark::State& state) {
    Scene scene;
    if (!scene.open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    const int parts = static_cast<int>(state.range(2));
    timeFrames(state, c, [c, parts] {
        if (parts == 3) {
            halcyra::drawFrame(c, false);
            return;
        }
        platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
        platform::clearTarget(c->device, 0.008f, 0.012f, 0.028f, 1.0f);
        if (parts >= 1) halcyra::drawBackground(c);
        if (parts >= 2) {
            const halcyra::UiRect L = halcyra::letterboxRect(c);
            platform::setBlendMode(c->device, platform::BlendMode::Alpha);
            halcyra::drawRotatedSprite(
                c, {L.x + 0.5f * L.width, L.y + 0.5f * L.height}, 0.5f * L.width, 0.5f * L.height,
                c->textures.slots[halcyra::PicTitleScreenAction], 1.0f, 0.0f);
            platform::setBlendMode(c->device, platform::BlendMode::Opaque);
        }
    });
}
BENCHMARK(BM_LoginScreenParts)
    ->ArgNames({"w", "h", "parts"})
    ->ArgsProduct({{1280}, {720}, {0, 1, 2, 3}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
