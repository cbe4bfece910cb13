// Cost of one whole simulation frame of a generated local zone: its raiders and rocks, the own
// ship flying, every ship moved against the rocks and tested against every other.
#include <benchmark/benchmark.h>

#include "client/game_client.h"
#include "sim/simulation.h"
#include "sim/zone_generator.h"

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

}  // namespace
}  // namespace halcyra
