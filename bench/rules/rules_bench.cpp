/*
 * Times the item and ship rules: the stats of one rolled item, then the performance, stat sheet,
 * power step and validity check of a ship with its slots filled. The four ship cases build the
 * same ship with one helper before their timed loops, so building it costs them nothing and their
 * figures describe one loadout. Results pass through DoNotOptimize, which keeps the compiler from
 * dropping calls whose values go unused.
 */
#include <benchmark/benchmark.h>

#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"

namespace halcyra {
namespace {

void BM_ComputeItemStats(benchmark::State& state) {
    std::array<ItemRecord, 6> items;
    // Kinds 32 to 37 land at indices 0 to 5, so these bounds and the array size must change
    // together. The seed depends only on the kind (34 gives index 2 and seed 33218), so each run
    // asks for the same rolls.
    for (int k = 32; k <= 37; ++k)
        items[static_cast<size_t>(k - 32)] =
            rollShipSystemItem(k, 1, 3, 977u * static_cast<uint32_t>(k));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeItemStats(items[i], 12));
        i = (i + 1) % items.size();
    }
}
BENCHMARK(BM_ComputeItemStats);

// A DEADBAND SALVO with every slot fitted: missile launchers, an accelerator, nanite
// repair, armour, oracles and upgrade modules, and a part-filled hold.
ShipRecord fullyFittedShip() {
    ShipRecord s;
    s.hullClass = 19;
    s.shipSystems = makeStockShipSystems(19);
    auto module = [](uint8_t kind, uint8_t quality) {
        ItemRecord item;
        item.kind = kind;
        item.quality = quality;
        item.size = 1;
        item.present = 1;
        item.reactorLoad = 20;
        return item;
    };
    for (int n = 0; n < 5; ++n) {
        // The kinds run 22, 23, 24, 25 and then 22 again for slots 0 to 4.
        ItemRecord launcher = module(static_cast<uint8_t>(22 + n % 4), 80);
        launcher.params.fill(70);
        s.fittedSlots[static_cast<size_t>(n)] = launcher;
    }
    ItemRecord upgrade = module(26, 70);
    upgrade.params = {1, 60, 2, 60, 5, 60, 0, 0};
    const std::array<ItemRecord, 11> bays = {module(10, 70),
                                             module(30, 70),
                                             module(8, 90),
                                             module(14, 80),
                                             upgrade,
                                             upgrade,
                                             makeStockSystemItem(39, 19, 3),
                                             module(15, 60),
                                             module(4, 90),
                                             module(2, 60),
                                             module(6, 60)};
    // The eleven bays take slots 5 to 15, between the launchers in 0 to 4 and the accelerator in
    // 16; a longer list would run into the accelerator's slot.
    for (size_t i = 0; i < bays.size(); ++i)
        s.fittedSlots[5 + i] = bays[i];
    ItemRecord accelerator = module(51, 100);
    accelerator.reactorLoad = 0;
    s.fittedSlots[16] = accelerator;
    s.cargoCount = 20;
    for (int i = 0; i < 20; ++i) {
        ItemRecord slugs = module(41, 35);
        slugs.reactorLoad = 0;
        slugs.params[0] = 0xe8;
        slugs.params[1] = 0x03;
        s.cargo[static_cast<size_t>(i)] = slugs;
    }
    s.resources = {20000, 5000, 1000, 500};
    // This comes before the hull is copied from maxHull, so a maximum that the call changes is the
    // one copied.
    advancePowerPriority(s, 0.0f);
    s.hull = s.maxHull;
    return s;
}

void BM_ComputeShipPerformance(benchmark::State& state) {
    const ShipRecord ship = fullyFittedShip();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeShipPerformance(ship, kScreenPerformanceFlags));
}
BENCHMARK(BM_ComputeShipPerformance);

void BM_ComputeShipStatSheet(benchmark::State& state) {
    const ShipRecord ship = fullyFittedShip();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeShipStatSheet(ship, kScreenPerformanceFlags));
}
BENCHMARK(BM_ComputeShipStatSheet);

void BM_AdvancePowerPriority(benchmark::State& state) {
    // Not const, unlike the other cases: each step works on the ship the last step left.
    ShipRecord ship = fullyFittedShip();
    for (auto _ : state) {
        advancePowerPriority(ship, 1.0f / 60.0f);
        benchmark::DoNotOptimize(ship.maxShields);
    }
}
BENCHMARK(BM_AdvancePowerPriority);

void BM_ShipRecordIsValid(benchmark::State& state) {
    const ShipRecord ship = fullyFittedShip();
    // An error set before the loop keeps the loop from running, so a quick rejection can't pass
    // for the cost of checking a valid ship.
    if (!ship.isValid()) state.SkipWithError("the fitted ship is not a valid record");
    for (auto _ : state)
        benchmark::DoNotOptimize(ship.isValid());
}
BENCHMARK(BM_ShipRecordIsValid);

}  // namespace
}  // namespace halcyra
