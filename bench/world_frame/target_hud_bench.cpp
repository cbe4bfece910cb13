// The targeting HUD in the busy in-flight frame at 1280 x 720 on Mesa's software rasteriser: the
// nearby-target list full (a dozen contacts, ten rows and the scroll thumb), four locks with
// their cards across the top and their brackets in the world, the selected target's integrity
// bar, and a name label on each of six other pilots. Each iteration ends by reading one pixel
// back, so the GL work is inside it.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>

#include "bench/support/busy_scene.h"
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

constexpr size_t kLabelledPilots = 6;
constexpr size_t kLocks = 4;

halcyra::ZonePilot namedPilot(int32_t zone, uint32_t id, halcyra::WorldPoint at, const char* name) {
    halcyra::ZonePilot record{};
    auto put = [&](size_t offset, const void* value) { std::memcpy(&record[offset], value, 4); };
    put(halcyra::kZonePilotIdOffset, &id);
    put(halcyra::kZonePilotXOffset, &at.x);
    put(halcyra::kZonePilotYOffset, &at.y);
    const float heading = 0.3f * static_cast<float>(id % 7);
    put(halcyra::kZonePilotHeadingOffset, &heading);
    const uint32_t zoneNumber = static_cast<uint32_t>(zone);
    put(halcyra::kZonePilotZoneNumberOffset, &zoneNumber);
    record[halcyra::kZonePilotFlagsOffset] = 1;
    record[halcyra::kZonePilotHullClassOffset] = static_cast<uint8_t>(1 + id % 5);
    std::memcpy(&record[halcyra::kZonePilotNameOffset], name, std::strlen(name));
    return record;
}

// The machine pilots around the own ship and as many again farther out, with every reading,
// four of them locked and the first selected.
void fillContacts(GameClient* c) {
    c->localContacts.clear();
    for (uint32_t i = 1; i <= 12; ++i) {
        halcyra::SensorContact s;
        const halcyra::ZoneEntity& e = c->entities[i <= 8 ? i : i - 8];
        s.id = i <= 8 ? i : 100 + i;
        s.kind = halcyra::kContactMachineShip;
        s.x = i <= 8 ? e.x : 2.2f * e.x;
        s.y = i <= 8 ? e.y : 2.2f * e.y;
        s.radius = 40.0f;
        s.distance = static_cast<uint16_t>(std::hypot(s.x, s.y));
        s.hullClass = static_cast<uint8_t>(1 + i % 6);
        s.faction = static_cast<uint8_t>(i % 6);
        s.npcType = static_cast<uint8_t>(i % 7);
        s.threat = static_cast<uint8_t>(i % 3);
        s.shieldPercent = static_cast<uint8_t>(100 - 7 * i);
        s.hullPercent = static_cast<uint8_t>(100 - 6 * i);
        s.thirdPercent = static_cast<uint8_t>(i % 2 ? 255 : 50);
        s.disposition = static_cast<uint8_t>(1 + i % 2);
        c->localContacts.push_back(s);
    }
    c->lockedTargets.clear();
    for (uint32_t i = 1; i <= kLocks; ++i)
        c->lockedTargets.push_back({i, halcyra::kContactMachineShip});
    c->sentTargetLocks = c->lockedTargets;
    c->selectedTarget = c->lockedTargets.front();
}

void placePilots(GameClient* c) {
    static constexpr const char* kNames[kLabelledPilots] = {
        "ORRIN VALE", "KESTREL-9", "MARA QUILL", "TOBIAS REN", "ASH_WREN", "NOVA DRIFT"};
    auto& net = halcyra::testing::NetworkClientAccess::state(c->network);
    net.zonePilots.clear();
    const int32_t zone = halcyra::currentZoneId(c);
    for (size_t i = 0; i < kLabelledPilots; ++i) {
        const float a = 1.05f * static_cast<float>(i) + 0.4f;
        net.zonePilots.push_back(namedPilot(zone, static_cast<uint32_t>(5001 + i),
                                            {1300.0f * std::cos(a), 700.0f * std::sin(a)},
                                            kNames[i]));
    }
}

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
    fillContacts(c);
    placePilots(c);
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
