// The busy in-flight frame of the main window at 1280 x 720 with the companion window drawn beside
// it at 1280 x 800 on Mesa's software rasteriser: the live view of a locked machine ship (the
// world drawn a second time), the zone chart, the NAV SYSTEM panel, a full module strip and a full
// comms log. Each iteration reads one pixel back from each window, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include "bench/support/busy_scene.h"
#include "bench/support/hud_panel_scenes.h"
#include "client/game_client.h"
#include "hud/companion/companion_window.h"
#include "hud/targets/contact_list.h"
#include "platform/gpu/gpu_device.h"
#include "rules/item_kinds.h"
#include "shell/companion/companion_display.h"
#include "tests/support/network_client_access.h"

namespace {

using halcyra::GameClient;

halcyra::MonitorList twoMonitors(const GameClient*) {
    halcyra::MonitorList list;
    list.monitors.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
    list.monitors.push_back({{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}});
    return list;
}

// The world is ready for the companion: a zone is active, the nearest contact is locked and
// selected, and a page and more of weapons is fitted.
void openCompanion(GameClient* c) {
    halcyra::bench::openBusyComms(c);
    c->networkStarted = 0;  // the busy world's contacts are its own
    halcyra::testing::NetworkClientAccess::state(c->network).zoneActive = 1;
    c->activeShipClass = 19;
    for (size_t s = 0; s < 10; ++s) {
        c->moduleSlots[s].kind = halcyra::kind::CadencePulseCannon;
        c->moduleSlots[s].present = 1;
    }
    if (!c->localContacts.empty()) {
        const halcyra::SensorContact& target = c->localContacts.front();
        c->selectedTarget = halcyra::ContactRef{target.id, target.kind};
        c->lockedTargets = {c->selectedTarget};
        c->weaponTargets[1] = c->selectedTarget;
    }
    c->companion.monitorQuery = twoMonitors;
    if (halcyra::openCompanionWindow(c)) halcyra::resizeCompanionTarget(c);
}

[[gnu::noipa]] void frameWithCompanion(GameClient* c) {
    halcyra::bench::drawBusyFrame(c);
    halcyra::drawCompanionWindow(c, true);
    uint8_t rgba[4];
    halcyra::platform::bindWindowTarget(c->device, c->companion.window, nullptr, nullptr);
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    halcyra::platform::bindWindowTarget(c->device, c->hwnd, nullptr, nullptr);
    benchmark::DoNotOptimize(rgba);
}

void BM_BusyFrameWithCompanionWindow(benchmark::State& state) {
    bool live = false;
    halcyra::bench::timeBusyFrames(state, "companion window bench", openCompanion,
                                   [&](GameClient* c) {
                                       frameWithCompanion(c);
                                       live = c->companion.liveView != nullptr;
                                   });
    // What the frame had to draw, so a run without the live view shows it.
    state.counters["liveView"] = live ? 1.0 : 0.0;
}
BENCHMARK(BM_BusyFrameWithCompanionWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
