// One busy interface frame through the text overlay: 300 text items and 100 shapes in 25 flushes
// on a 1280 x 720 window, with the layout cache on and off. Runs on Mesa's software rasteriser
// through SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <string>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "platform/window/window.h"
#include "render/geometry_batch.h"
#include "render/graphics_startup.h"
#include "render/kit/text_overlay.h"
#include "shell/main_window.h"

namespace {

using halcyra::Color;
using halcyra::TextOverlay;

constexpr int kFlushes = 25;
constexpr int kTextsPerFlush = 12;
constexpr int kShapesPerFlush = 4;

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

void drawFrameOfText(halcyra::GameClient& client, const Frame& frame) {
    TextOverlay& o = client.textOverlay;
    const Color white{0.9f, 0.95f, 1.0f, 1.0f};
    const Color amber{1.0f, 0.7f, 0.2f, 0.8f};
    halcyra::platform::clearTarget(client.device, 0.02f, 0.03f, 0.05f, 1.0f);
    for (int f = 0; f < kFlushes; ++f) {
        // Each layer is a panel somewhere on the screen.
        const float px = 20.0f + static_cast<float>((f % 5) * 250);
        const float py = 20.0f + static_cast<float>((f / 5) * 140);
        for (int s = 0; s < kShapesPerFlush; ++s) {
            const float x = px + 30.0f + s * 50.0f;
            if (s == 0) o.addCircle(x, py + 20, 14, 2, amber);
            if (s == 1) o.addProgressRing(x, py + 20, 14, 3, 0.6f, amber);
            if (s == 2) o.addLine(x - 14, py + 6, x + 14, py + 34, 2, amber);
            if (s == 3) o.addArc(x, py + 20, 16, 8, 0.3f, 2.0f, amber);
        }
        for (int t = 0; t < kTextsPerFlush; ++t) {
            const std::string& text = frame.texts[f * kTextsPerFlush + t];
            const bool wrap = t == kTextsPerFlush - 1;
            o.addText(text, {px, py + 40 + t * 8.0f, 230, wrap ? 40.0f : 16.0f},
                      static_cast<halcyra::TextStyle>(t % 8),
                      static_cast<halcyra::TextAlign>(t % 3), white, 1.0f, wrap);
        }
        o.flush();
    }
    // Waits for the rasteriser, so that the time includes the drawing.
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(client.device, 0, 0, 1, 1, rgba);
}

void runOverlayFrame(benchmark::State& state, bool cache) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!halcyra::platform::initWindowing(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    halcyra::platform::WindowDesc desc;
    desc.title = "text bench";
    desc.clientWidth = 1280;
    desc.clientHeight = 720;
    halcyra::platform::Window* window = halcyra::platform::createWindow(desc, &error);
    {
        halcyra::GameClient client;
        client.hwnd = window;
        if (window == nullptr || !halcyra::createGraphicsDevice(&client) ||
            !halcyra::resizeMainTarget(&client) ||
            !client.textOverlay.attachToSwapChain(client.device, window)) {
            state.SkipWithError("no graphics");
            halcyra::platform::shutdownWindowing();
            return;
        }
        halcyra::platform::setLayoutCacheEnabled(client.textOverlay.textContext(), cache);
        const Frame frame;
        drawFrameOfText(client, frame);  // the first frame builds the caches
        for (auto _ : state)
            drawFrameOfText(client, frame);
        state.counters["software"] = halcyra::platform::gpuDeviceInfo(client.device).software;
        client.textOverlay.releaseTarget();
        halcyra::platform::destroyGpuDevice(client.device);
        client.device = nullptr;
    }
    halcyra::platform::shutdownWindowing();
}

void BM_OverlayFrameCached(benchmark::State& state) {
    runOverlayFrame(state, true);
}
void BM_OverlayFrameUncached(benchmark::State& state) {
    runOverlayFrame(state, false);
}

BENCHMARK(BM_OverlayFrameCached)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayFrameUncached)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
