// One zone of the local universe from scratch, as the world reset makes seven of them before
// the first frame and a gate to an unexplored zone makes one during a frame.
#include <benchmark/benchmark.h>

#include "client/game_client.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {
namespace {

void BM_GenerateZone(benchmark::State& state) {
    GameClient client;
    uint32_t seed = 1;
    for (auto _ : state) {
        client.rng.seed(seed++);
        generateZone(&client, 0.16f, 0);
        benchmark::DoNotOptimize(client.terrainTiles.data());
    }
}
BENCHMARK(BM_GenerateZone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halcyra
