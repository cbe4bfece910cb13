// The target menu and the SENSOR INSPECT card at 1280 x 720 on Mesa's software rasteriser, each
// alone on a cleared window: drawn anew every frame (the overlay keeps no pixels) and repeated
// while nothing changes (the overlay composites what it kept). Each iteration ends by reading one
// pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "bench/support/bench_graphics.h"
#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_menu.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/geometry_batch.h"
#include "render/panel_rects.h"

namespace {

using halcyra::GameClient;

constexpr halcyra::ContactRef kShip{11, halcyra::kContactMachineShip};

struct MenuScene {
    std::unique_ptr<GameClient> client = std::make_unique<GameClient>();
    std::string error;

    // A ship on the sensors with the menu open on it, the pointer on its APPROACH sector; the
    // card, when asked, instead of the menu.
    bool open(bool card) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!halcyra::platform::initWindowing(&error)) return false;
        GameClient* c = client.get();
        if (!halcyra::bench::startBenchGraphics(c, "target menu bench", 1280, 720, &error))
            return false;
        c->outOfWorld = 0;
        c->entities[0].alive = 1;
        halcyra::SensorContact ship;
        ship.id = kShip.id;
        ship.kind = kShip.kind;
        ship.x = 2400.0f;
        ship.radius = 30.0f;
        c->localContacts.push_back(ship);
        c->menuTarget = kShip;
        c->inspectOpen = card ? 1 : 0;
        const halcyra::UiRect approach = halcyra::targetMenuItemRect(c, 1);
        c->mouseX = static_cast<int32_t>(approach.x + 0.5f * approach.width);
        c->mouseY = static_cast<int32_t>(approach.y + 0.5f * approach.height);
        halcyra::platform::keepFreedMemoryForReuse();
        return true;
    }

    ~MenuScene() {
        GameClient* c = client.get();
        halcyra::bench::stopBenchGraphics(c);
        client.reset();
        halcyra::platform::shutdownWindowing();
    }
};

[[gnu::noipa]] void drawTargetMenuFrame(GameClient* c) {
    halcyra::platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
    halcyra::platform::clearTarget(c->device, 0.0f, 0.0f, 0.0f, 1.0f);
    halcyra::drawTargetMenu(c);
    halcyra::flushAllLayers(c);
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

// card 0: the menu's main page; card 1: the SENSOR INSPECT card. kept 0: every frame draws anew;
// kept 1: a frame that queues what the one before queued only composites the kept pixels.
void BM_TargetMenu(benchmark::State& state) {
    MenuScene scene;
    if (!scene.open(state.range(0) != 0)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    c->textOverlay.setKeepFlushPixels(state.range(1) != 0);
    for (int i = 0; i < 3; ++i)
        drawTargetMenuFrame(c);
    const uint64_t repeatedBefore = c->textOverlay.flushCounts().repeated;
    for (auto _ : state)
        drawTargetMenuFrame(c);
    state.counters["repeated flushes"] =
        static_cast<double>(c->textOverlay.flushCounts().repeated - repeatedBefore);
}
BENCHMARK(BM_TargetMenu)
    ->ArgNames({"card", "kept"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
