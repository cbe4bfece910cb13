// The nearby-target list at 1280 x 720 on Mesa's software rasteriser: twelve contacts (ten rows
// and the thumb), four lock cards and the filter menu open with its counts, on a cleared window.
// kept 0: the overlay keeps no pixels, so every frame draws the list anew; kept 1: it keeps them,
// so a frame that queues what the one before queued only composites them. Each iteration ends by
// reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "hud/targets/target_list.h"
#include "render/ui/ui_layout.h"

namespace {

using halcyra::GameClient;

// Twelve contacts, four locked and one selected, the filter menu open with the pointer on an
// option.
void fillList(GameClient* c) {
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
}

[[gnu::noipa]] void drawListFrame(GameClient* c) {
    halcyra::bench::drawAloneOnClearedWindow(c, [c] {
        halcyra::drawNearbyTargetList(c);
        halcyra::drawTargetFilterMenu(c);
    });
}

void BM_TargetList(benchmark::State& state) {
    halcyra::bench::WindowScene scene;
    if (!scene.open("target list bench")) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    fillList(c);
    scene.keepFreedMemory();
    halcyra::bench::timeKeptFrames(state, c, state.range(0) != 0, [c] { drawListFrame(c); });
}
BENCHMARK(BM_TargetList)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
