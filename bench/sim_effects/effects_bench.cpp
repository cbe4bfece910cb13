// The effect lists at their caps: one frame's step of a heavy fight's leftovers, and the bursts
// that keep the spark and debris lists full.
#include <benchmark/benchmark.h>

#include "client/game_client.h"
#include "sim/combat/effects.h"

namespace halcyra {
namespace {

constexpr Color kHull{1.0f, 0.12f, 0.025f, 1.0f};

// Fills every list the way a long fight does, then makes every record immortal so that repeated
// steps keep stepping full lists.
void fillToCaps(GameClient* client) {
    client->rng.seed(1234u);
    for (int i = 0; i < 12; ++i) {
        spawnExplosionEffect(client, {i * 40.0f, 0.0f}, kHull, 48.0f, 0.65f);
        for (int hit = 0; hit < 4; ++hit)
            spawnImpact(client, {0.0f, i * 30.0f}, {420.0f, 0.0f}, hit % 2 == 0);
    }
    for (int i = 0; i < 32; ++i)
        client->beams.push_back(
            BeamEffect{0, 0, 300, 0, 0.65f, 0.65f, 1, static_cast<uint32_t>(i)});
    const auto immortal = [](auto& list) {
        for (auto& record : list)
            record.life = 1.0e9f;
    };
    immortal(client->sparks);
    immortal(client->debris);
    immortal(client->blastRings);
    immortal(client->explosionFlashes);
    immortal(client->flickerSparks);
    immortal(client->beams);
}

void BM_StepEffectsAtCaps(benchmark::State& state) {
    GameClient client;
    spawnSparks(&client, {0, 0}, kHull, static_cast<int>(kSparkLimit), 300.0f, 1.0f);
    fillToCaps(&client);
    for (auto _ : state) {
        stepEffects(&client, 1.0f / 60.0f);
        benchmark::DoNotOptimize(client.sparks.data());
    }
    state.counters["sparks"] = static_cast<double>(client.sparks.size());
    state.counters["debris"] = static_cast<double>(client.debris.size());
    state.counters["rings"] = static_cast<double>(client.blastRings.size());
    state.counters["flickers"] = static_cast<double>(client.flickerSparks.size());
}
BENCHMARK(BM_StepEffectsAtCaps);

// A ship's explosion and a hit into lists already at their caps: the oldest records give way.
void BM_BurstsIntoFullLists(benchmark::State& state) {
    GameClient client;
    fillToCaps(&client);
    for (auto _ : state) {
        spawnExplosionEffect(&client, {0, 0}, kHull, 48.0f, 0.65f);
        spawnImpact(&client, {0, 0}, {420.0f, 0.0f}, false);
        // The uncapped lists are kept at their size; only the capped ones are measured full.
        client.blastRings.resize(client.blastRings.size() - 10);
        client.explosionFlashes.pop_back();
        client.flickerSparks.resize(client.flickerSparks.size() - 26);
        benchmark::DoNotOptimize(client.sparks.data());
    }
}
BENCHMARK(BM_BurstsIntoFullLists);

}  // namespace
}  // namespace halcyra
