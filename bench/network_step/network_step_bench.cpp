// The network step of one frame with the largest zone the server replicates (100 pilots, 177
// ships, 512 shots), beside the 16.7 ms frame budget; the goal is under a twentieth of it.
// The tick's receive work is measured by the protocol benchmarks; here it is the step's own.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>

#include "client/game_client.h"
#include "net/network_client_impl.h"
#include "sim/events/network_step.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using Access = testing::NetworkClientAccess;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudgetMs = 16.7;

void putU32(uint8_t* at, uint32_t v) {
    std::memcpy(at, &v, 4);
}

ZonePilot pilotRecord(uint32_t id, float shields) {
    ZonePilot p{};
    putU32(p.data() + kZonePilotIdOffset, id);
    putU32(p.data() + kZonePilotZoneNumberOffset, 0);
    p[kZonePilotFlagsOffset] = 1;
    putU32(p.data() + kZonePilotShieldsOffset, std::bit_cast<uint32_t>(shields));
    return p;
}

// A logged-in client in a full zone.
struct FullZone {
    GameClient client;
    Access::State& net = Access::state(client.network);
    FullZone() {
        client.networkStarted = 1;
        client.frontEndState = 3;
        client.outOfWorld = 0;
        net.connectionState = ConnectionState::NetOnline;
        net.zoneActive = 1;
        net.status.statusValid = 1;
        net.status.online = 1;
        net.status.zoneActive = 1;
        net.status.pingMs = 60;
        net.status.lossLocalPercent = 0;
        net.status.lossRemotePercent = 0;
        for (uint32_t i = 0; i < kMaxSnapshotPilots; ++i)
            net.zonePilots.push_back(pilotRecord(i + 1, 100.0f));
        net.zoneShips.resize(kMaxSnapshotShips);
        net.zoneShots.resize(kMaxSnapshotShots);
        net.burstBalance = 100000;
        client.pendingShipRecordAck = 7;  // the acknowledgement keeps resending
        client.shipRecordAckSequence = 1;
    }
    // Every pilot's shields move each frame: every one is hit and flashes.
    void hitEveryPilot(float shields) {
        for (ZonePilot& p : net.zonePilots)
            putU32(p.data() + kZonePilotShieldsOffset, std::bit_cast<uint32_t>(shields));
    }
};

// The share of the 16.7 ms frame budget one step takes, shown with SI prefixes: the goal of a
// twentieth reads 50m, and 40u is forty millionths.
void reportAgainstBudget(benchmark::State& state) {
    state.counters["frame_budget_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (kFrameBudgetMs / 1000.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NetworkStepFullZoneQuiet(benchmark::State& state) {
    FullZone zone;
    networkStep(&zone.client, kFrame, 0);
    for (auto _ : state) {
        networkStep(&zone.client, kFrame, 0);
        benchmark::ClobberMemory();
    }
    reportAgainstBudget(state);
}
BENCHMARK(BM_NetworkStepFullZoneQuiet);

void BM_NetworkStepFullZoneEveryPilotHit(benchmark::State& state) {
    FullZone zone;
    networkStep(&zone.client, kFrame, 0);
    float shields = 100.0f;
    for (auto _ : state) {
        shields = shields > 1.0f ? shields - 0.5f : 100.0f;
        zone.hitEveryPilot(shields);
        networkStep(&zone.client, kFrame, 0);
        benchmark::ClobberMemory();
    }
    reportAgainstBudget(state);
}
BENCHMARK(BM_NetworkStepFullZoneEveryPilotHit);

}  // namespace
}  // namespace halcyra
