// The targeting HUD in the busy in-flight frame at 1280 x 720 on Mesa's software rasteriser: the
// nearby-target list full (a dozen contacts, ten rows and the scroll thumb), four locks with
// their cards across the top and their brackets in the world, the selected target's integrity
// bar, and a name label on each of six other pilots. Each iteration ends by reading one pixel
// back, so the GL work is inside it.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/hud_panel_scenes.h"
#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "net/messages/zone_snapshot.h"
#include "net/network_client_impl.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/world_markers.h"
#include "render/world/world_scene.h"
#include "tests/support/network_client_access.h"
#include "tests/world_frame/busy_world.h"

namespace {

using halcyra::GameClient;

void readBack(GameClient* c) {
    uint8_t rgba[4];
    halcyra::platform::readTargetPixels(c->device, 0, 0, 1, 1, rgba);
    benchmark::DoNotOptimize(rgba);
}

[[gnu::noipa]] void targetFrame(GameClient* c) {
    c->clientClock += 1.0f / 60.0f;
    halcyra::drawFrame(c, false);
    halcyra::testing::queueBusyTexts(c, 300);
    halcyra::flushAllLayers(c);
    readBack(c);
}

void BM_BusyFrameWithTargets(benchmark::State& state) {
    halcyra::bench::BusyScene scene;
    if (!scene.open("target hud bench", true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    GameClient* c = scene.client.get();
    halcyra::bench::fillNearbyContacts(c);
    halcyra::bench::placeLabelledPilots(c);
    scene.keepFreedMemory();
    for (int i = 0; i < 3; ++i)
        targetFrame(c);
    for (auto _ : state)
        targetFrame(c);
    // What the frame had to draw, so a run that lost its locks or rows shows it.
    state.counters["locks"] = static_cast<double>(c->lockedTargets.size());
    state.counters["contacts"] = static_cast<double>(halcyra::currentContacts(c).size());
}
BENCHMARK(BM_BusyFrameWithTargets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Fixed runs for instruction counts (valgrind --toggle-collect='*targetFrame*').
void BM_CountedBusyFrameWithTargets(benchmark::State& state) {
    BM_BusyFrameWithTargets(state);
}
BENCHMARK(BM_CountedBusyFrameWithTargets)->Iterations(20);

}  // namespace
