// The target menu and the SENSOR INSPECT card at 1280 x 720 on Mesa's software rasteriser, each
// alone on a cleared window: drawn anew every frame (the overlay keeps no pixels) and repeated
// while nothing changes (the overlay composites what it kept). Each iteration ends by reading one
// pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_menu.h"
#include "render/ui/panel_rects.h"

namespace {

using halcyra::GameClient;

constexpr halcyra::ContactRef kShip{11, halcyra::kContactMachineShip};

// A ship on the sensors with the menu open on it, the pointer on its APPROACH sector; the card,
// when asked, instead of the menu.
void openMenu(GameClient* c, bool card) {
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
}

[[gnu::noipa]] void drawTargetMenuFrame(GameClient* c) {
    halcyra::bench::drawAloneOnClearedWindow(c, [c] { halcyra::drawTargetMenu(c); });
}

// card 0: the menu's main page; card 1: the SENSOR INSPECT card. kept 0: every frame draws anew;
// kept 1: a frame that queues what the one before queued only composites the kept pixels.
void BM_TargetMenu(benchmark::State& state) {
    halcyra::bench::WindowScene scene;
    if (!scene.open("target menu bench")) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    openMenu(c, state.range(0) != 0);
    scene.keepFreedMemory();
    halcyra::bench::timeKeptFrames(state, c, state.range(1) != 0, [c] { drawTargetMenuFrame(c); });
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
