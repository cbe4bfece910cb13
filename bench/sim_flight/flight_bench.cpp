// Cost of one own-ship flight step, and of replaying 2 s of recorded inputs from a server pose.
#include <benchmark/benchmark.h>

#include "sim/flight/flight_model.h"
#include "tests/sim_flight/flight_fixtures.h"

namespace halcyra {
namespace {

using testing::FlightWorld;

void BM_StepShipFlight(benchmark::State& state) {
    FlightWorld world;
    world.rock(300, 200, 60);
    world.rock(-500, 900, 90);
    const ShipPerformance p = testing::stockPerformance();
    const auto inputs = testing::recordedInputs(4096, 5);
    // Motion and energy carry over from step to step, so the timing covers a flight in progress
    // and not one repeated first step.
    ShipMotion m;
    ShipEnergy e = testing::fullEnergy();
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index only because 4096 is a power of two: step 4096 reads input 0
        // again. A new input count needs a matching mask.
        const auto& in = inputs[i++ & 4095];
        ShipPerformance frame = p;
        headingTarget(frame) = in.headingTarget;
        benchmark::DoNotOptimize(
            stepShipFlight(m, e, frame, in.word, in.dt, kOpenZoneBounds, &world.client, false));
    }
}
BENCHMARK(BM_StepShipFlight);

void BM_ReplayTwoSeconds(benchmark::State& state) {
    FlightWorld world;
    world.rock(300, 200, 60);
    world.rock(-500, 900, 90);
    const ShipPerformance p = testing::stockPerformance();
    const auto inputs = testing::recordedInputs(120, 11);  // 2 s at 60 frames per second
    const ShipMotion start;
    const ShipEnergy startEnergy = testing::fullEnergy();
    for (auto _ : state) {
        // Each replay starts again from the same pose and energy, so every pass does the same 120
        // steps. The reported time is for the whole replay; divide by 120 for one step.
        ShipMotion m = start;
        ShipEnergy e = startEnergy;
        for (const auto& in : inputs) {
            ShipPerformance frame = p;
            headingTarget(frame) = in.headingTarget;
            stepShipFlight(m, e, frame, in.word, in.dt, kOpenZoneBounds, &world.client, false);
        }
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_ReplayTwoSeconds);

}  // namespace
}  // namespace halcyra
