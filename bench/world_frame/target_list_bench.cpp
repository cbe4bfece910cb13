// The nearby-target list at 1280 x 720 on Mesa's software rasteriser: twelve contacts (ten rows
// and the thumb), four lock cards and the filter menu open with its counts, on a cleared window.
// kept 0: the overlay keeps no pixels, so every frame draws the list anew; kept 1: it keeps them,
// so a frame that queues what the one before queued only composites them. Each iteration ends by
// reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "bench/support/bench_graphics.h"
#include "client/game_client.h"
#include "hud/targets/target_list.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/geometry_batch.h"
#include "render/ui_layout.h"

namespace {

using halcyra::GameClient;

struct ListScene {
    std::unique_ptr<GameClient> client = std::make_unique<GameClient>();
    std::string error;

    bool open() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!halcyra::platform::initWindowing(&error)) return false;
        GameClient* c = client.get();
        if (!halcyra::bench::startBenchGraphics(c, "target list bench", 1280, 720, &error))
            return false;
        c->outOfWorld = 0;
        for (uint32_t id = 1; id <= 12; ++id) {
            halcyra::SensorContact s;
            s.id = id;
            s.kind = id <= 3 ? halcyra::kContactPilot : halcyra::kContactMachineShip;
            s.distance = static_cast<uint16_t>(350 * id);
            c->localContacts.push_back(s);
        }
        c->lockedTargets = {{1, halcyra::kContactPilot},
                            {4, halcyra::kContactMachineShip},
                            {5, halcyra::kContactMachineShip},
                            {6, halcyra::kContactMachineShip}};
        c->selectedTarget = c->lockedTargets[1];
        c->filterMenuOpen = 1;
        const halcyra::UiRect option = halcyra::targetFilterOptionRect(c, 2);
        c->mouseX = static_cast<int32_t>(option.x + 0.5f * option.width);
        c->mouseY = static_cast<int32_t>(option.y + 0.5f * option.height);
        halcyra::platform::keepFreedMemoryForReuse();
        return true;
    }

    ~ListScene() {
        halcyra::bench::stopBenchGraphics(client.get());
        client.reset();
        halcyra::platform::shutdownWindowing();
    }
};

[[gnu::noipa]] void drawListFrame(GameClient* c) {
    halcyra::platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
    halcyra::platform::clearTarget(c->device, 0.0f, 0.0f, 0.0f, 1.0f);
    halcyra::drawNearbyTargetList(c);
    halcyra::drawTargetFilterMenu(c);
    halcyra::flushAllLayers(c);
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

void BM_TargetList(benchmark::State& state) {
    ListScene scene;
    if (!scene.open()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    c->textOverlay.setKeepFlushPixels(state.range(0) != 0);
    for (int i = 0; i < 3; ++i)
        drawListFrame(c);
    const uint64_t repeatedBefore = c->textOverlay.flushCounts().repeated;
    for (auto _ : state)
        drawListFrame(c);
    state.counters["repeated flushes"] =
        static_cast<double>(c->textOverlay.flushCounts().repeated - repeatedBefore);
}
BENCHMARK(BM_TargetList)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
