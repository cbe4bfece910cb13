// Cost of one whole simulation frame of a generated local zone: its raiders and rocks, the own
// ship flying, every ship moved against the rocks and tested against every other.
#include <benchmark/benchmark.h>

#include <cmath>

#include "client/game_client.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/projectiles.h"
#include "sim/simulation.h"
#include "sim/zones/zone_generator.h"
#include "tests/sim_frame/full_fight.h"

namespace halcyra {
namespace {

void BM_SimulateLocalZoneFrame(benchmark::State& state) {
    GameClient client;
    client.rng.seed(7);
    generateZone(&client, static_cast<float>(state.range(0)) / 10.0f, -1);
    client.outOfWorld = 0;
    client.activeShipClass = 1;
    client.entities[0].vx = 120;
    for (int i = 0; i < 60; ++i)
        simulateFrame(&client, 1.0f / 60);
    for (auto _ : state)
        simulateFrame(&client, 1.0f / 60);
}
BENCHMARK(BM_SimulateLocalZoneFrame)->Arg(0)->Arg(5);

// The same zone in a full fight: the shot, projectile and mine lists at their caps every frame.
// The budget of a whole frame at 60 Hz is 16.7 ms; the simulation's share must stay far below.
void BM_SimulateFightFrame(benchmark::State& state) {
    GameClient client;
    testing::startFullFight(client);
    for (int i = 0; i < 60; ++i) {
        testing::fillCombatLists(client);
        simulateFrame(&client, 1.0f / 60);
    }
    for (auto _ : state) {
        testing::fillCombatLists(client);
        simulateFrame(&client, 1.0f / 60);
    }
    state.counters["shots"] = static_cast<double>(client.shots.size());
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_SimulateFightFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halcyra
