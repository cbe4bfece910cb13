// The fit comparison as the compare popup rebuilds it every frame it is shown: a candidate
// railgun against the weapon fitted on a fully fitted ship carrying ten stacks, and the pilot's
// vault full too (the comparison reads the vault entry the candidate came from).
#include <benchmark/benchmark.h>

#include "rules/item_rolls.h"
#include "rules/ship_performance.h"
#include "station/items/fit_comparison.h"
#include "tests/rules/test_ships.h"

namespace halcyra {
namespace {

using testing::moduleItem;
using testing::weaponItem;

ShipRecord fullyFittedShip() {
    ShipRecord ship = testing::validShip(12);  // 11 slots, hardpoints 0-4
    for (int n = 0; n < 5; ++n)
        ship.fittedSlots[static_cast<size_t>(n)] = weaponItem(n % 2 == 0 ? 16 : 40, 60, 10);
    for (int n = 5; n < 11; ++n)
        ship.fittedSlots[static_cast<size_t>(n)] =
            moduleItem(static_cast<uint8_t>(2 * (n - 5)), 70, 8);
    ship.cargoCount = 10;
    for (int i = 0; i < 10; ++i)
        ship.cargo[static_cast<size_t>(i)] = weaponItem(i % 2 == 0 ? 18 : 20, 55, 10);
    ship.resources = {4000, 3000, 2000, 1000};
    return ship;
}

void BM_FitComparisonOfAWeaponFromTheVault(benchmark::State& state) {
    const ShipRecord ship = fullyFittedShip();
    PilotStorage storage;
    storage.vaultCount = kVaultStackLimit;
    storage.vault.fill(weaponItem(42, 80, 12));
    FitCandidate candidate;
    candidate.item = storage.vault[500];
    candidate.source = kFitFromVault;
    candidate.sourceIndex = 500;
    candidate.destinationSlot = 1;
    FitComparison result;
    for (auto _ : state) {
        fitComparison(result, ship, storage, candidate);
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.counters["rows"] = static_cast<double>(result.rows.size());
    state.counters["blockers"] = static_cast<double>(result.blockers.size());
}
BENCHMARK(BM_FitComparisonOfAWeaponFromTheVault)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halcyra
