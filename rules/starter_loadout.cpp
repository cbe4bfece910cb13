/*
 * Fills a ship record with a fixed starting fit, working in place on what the record already
 * holds. The three table items go in first and overwrite slots 0 to 2, then the slugs join the
 * cargo if a stack is free, and only then is an EMP considered. That last step depends on the
 * earlier ones, since it looks for a bay still empty and weighs the record's total reactor load
 * against the output of one ship system.
 */
#include "rules/starter_loadout.h"

#include <array>
#include <cstdint>

#include "rules/fitting_rules.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

constexpr uint8_t kStarterQuality = 45;
constexpr uint8_t kStockQuality = 35;
constexpr uint16_t kStarterSlugRounds = 100;
constexpr uint16_t kEmpReactorLoad = 8;
constexpr size_t kReactorBay = 2;
// Class 19's special bay holds the DEADBAND ACCELERATOR, never an EMP.
constexpr int kBattleshipClass = 19;
constexpr int kAcceleratorBay = 16;

struct StarterFit {
    uint8_t kind;
    uint16_t reactorLoad;
    uint8_t params;
};
// Slots 0, 1 and 2 in order.
constexpr std::array<StarterFit, 3> kStarterFit = {{
    {kind::CadencePulseCannon, 38, kStarterQuality},
    {kind::KestrelRailgun, 54, kStarterQuality},
    {kind::MiningLasers, 50, 0},
}};

ItemRecord presentItem(uint8_t itemKind, uint8_t quality, uint16_t reactorLoad) {
    ItemRecord item;
    item.kind = itemKind;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = reactorLoad;
    return item;
}

// The first empty bay below the slot count that takes an EMP I, -1 none.
int firstEmpBay(const ShipRecord& ship) {
    const int slots = shipClass(ship.hullClass).slotCount;
    for (int n = 0; n < slots && n < kFittedSlotCount; ++n) {
        if (ship.hullClass == kBattleshipClass && n == kAcceleratorBay) continue;
        if (ship.fittedSlots[static_cast<size_t>(n)].present != 0) continue;
        if (slotAcceptsItemKind(ship.hullClass, n, kind::EmpI)) return n;
    }
    return -1;
}

}  // namespace

void fillStarterLoadout(ShipRecord& ship) {
    for (size_t i = 0; i < kStarterFit.size(); ++i) {
        const StarterFit& fit = kStarterFit[i];
        // Quality is 45 for all three items; only the params bytes follow the table, which gives
        // the mining lasers zeros.
        ItemRecord item = presentItem(fit.kind, kStarterQuality, fit.reactorLoad);
        item.params.fill(fit.params);
        item.flags = 1;
        ship.fittedSlots[i] = item;
    }
    if (ship.cargoCount < kCargoStackLimit) {
        ItemRecord slugs = presentItem(kind::RailgunSlugs, kStockQuality, 0);
        // The round count goes in low byte first: 100 is stored as 100 and 0, and 300 would be 44
        // and 1.
        slugs.params[0] = static_cast<uint8_t>(kStarterSlugRounds & 0xFF);
        slugs.params[1] = static_cast<uint8_t>(kStarterSlugRounds >> 8);
        ship.cargo[ship.cargoCount] = slugs;
        ++ship.cargoCount;
    }
    const int bay = firstEmpBay(ship);
    if (bay < 0) return;
    const float output = computeItemStats(ship.shipSystems[kReactorBay], 0).main;
    // Equality is enough: at a load of 142 before the EMP, an output of 150 fits it and 149 leaves
    // the bay empty.
    if (output >= static_cast<float>(ship.totalReactorLoad() + kEmpReactorLoad))
        ship.fittedSlots[static_cast<size_t>(bay)] =
            presentItem(kind::EmpI, kStockQuality, kEmpReactorLoad);
}

}  // namespace halcyra
