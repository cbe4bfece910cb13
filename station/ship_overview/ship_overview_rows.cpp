/*
 * Turns a ship record and a category into an ordered list of row ids, on which the panel's card
 * indices and the statistics rest. The leading rows come first, either ship systems or, on
 * WEAPONS, the hardpoints; fitted modules follow in slot order. The client versions build the
 * active ship's record and pass it on, and the selection is resolved against a fresh list each
 * time.
 */
#include "station/ship_overview/ship_overview_rows.h"

#include <algorithm>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

// The ship systems each category leads with, by system bay; a bay past the list is unused.
struct LeadingSystems {
    // -1 marks an unused place.
    std::array<int8_t, 2> bays;
};
// Indexed by category, so its entries must stay in the order of the category enum.
constexpr std::array<LeadingSystems, kOverviewCategoryCount> kLeadingSystems = {{
    {{1, -1}},   // HULL: hull plating
    {{2, 3}},    // ENERGY: reactor, capacitor
    {{0, -1}},   // PROPULSION: propulsion system
    {{-1, -1}},  // SYSTEM MODULES
    {{5, -1}},   // SENSORS: sensor array
    {{-1, -1}},  // WEAPONS leads with its hardpoints instead
    {{4, -1}},   // SHIELDS: shield generator
    {{-1, -1}},  // CARGO
}};

// The categories overlap on purpose of the tests: an overcharge reactor is listed under both
// ENERGY and WEAPONS. An upgrade module is placed by the bonuses it gives, so one with several can
// appear in several lists.
bool belongsToCategory(const ItemRecord& item, int32_t category) {
    const int k = item.kind;
    const bool upgrade = k == kind::SystemsUpgradeModule;
    const UpgradeBonuses bonus = upgrade ? upgradeModuleBonuses(item) : UpgradeBonuses{};
    switch (category) {
        case kOverviewHull:
            return k == kind::PointDefense || k == kind::RepairDroneBay ||
                   k == kind::ReactiveArmor || k == kind::BallisticArmor || k == kind::NaniteRepair;
        case kOverviewEnergy:
            return k == kind::OverchargeReactor || k == kind::CapacitorLeech ||
                   k == kind::PhaseCloak || k == kind::QuantumStabilizer ||
                   (upgrade && bonus.capacitor > 0);
        case kOverviewPropulsion:
            return k == kind::EmergencyOverdrive ||
                   (upgrade && (bonus.speed > 0 || bonus.boostBonus > 0));
        case kOverviewSystemModules:
            // The widest test: whatever does not take a hardpoint belongs here, even when another
            // category lists it too.
            return !takesHardpoint(k);
        case kOverviewSensors:
            return k == kind::TargetingOracle;
        case kOverviewWeapons:
            return takesHardpoint(k) || k == kind::OverchargeReactor ||
                   k == kind::DeadbandAccelerator || (upgrade && bonus.fireSpeed > 0);
        case kOverviewShields:
            return k == kind::ShieldShunt ||
                   (upgrade &&
                    (bonus.shields > 0 || bonus.shieldRecharge > 0 || bonus.emergencyWarp));
        default:
            return false;
    }
}

}  // namespace

ShipOverviewRows shipOverviewRowIds(const ShipRecord& ship, int32_t category) {
    ShipOverviewRows rows;
    if (category < 0 || category >= kOverviewCategoryCount || category == kOverviewCargo)
        return rows;
    const int32_t hardpoints = shipClass(ship.hullClass).hardpointCount;
    int32_t firstSlot = 0;
    if (category == kOverviewWeapons) {
        // Every hardpoint has its row, fitted or not; the slots after them are the system bays.
        for (int32_t h = 0; h < hardpoints; ++h)
            rows.ids[static_cast<size_t>(rows.count++)] = h;
        // Starts past the hardpoints so a fitted weapon is not listed twice. With four hardpoints
        // the list opens 0, 1, 2, 3 and the search goes on from slot 4.
        firstSlot = hardpoints;
    } else {
        for (int8_t bay : kLeadingSystems[static_cast<size_t>(category)].bays)
            if (bay >= 0)
                rows.ids[static_cast<size_t>(rows.count++)] = kOverviewSystemRowBase + bay;
    }
    // The array has room: two system rows plus one for each fitted slot stay within its eight
    // spare places.
    for (int32_t n = firstSlot; n < kFittedSlotCount; ++n) {
        const ItemRecord& item = ship.fittedSlots[static_cast<size_t>(n)];
        if (item.present != 0 && belongsToCategory(item, category))
            rows.ids[static_cast<size_t>(rows.count++)] = n;
    }
    return rows;
}

ShipOverviewRows shipOverviewRowIds(const GameClient* client, int32_t category) {
    ShipRecord record;
    return shipOverviewRowIds(buildActiveShipRecord(client, record), category);
}

int32_t selectedOverviewRowId(const GameClient* client) {
    const ShipOverviewRows rows = shipOverviewRowIds(client, client->shipOverviewTab);
    // Must come before the clamp, whose upper bound would otherwise be -1, below its lower one. A
    // kept index of 9 in a list of four rows gives the last, index 3.
    if (rows.count == 0) return -1;
    const int32_t index = std::clamp(client->shipOverviewRow, 0, rows.count - 1);
    return rows.ids[static_cast<size_t>(index)];
}

int32_t occupiedSystemBays(const ShipRecord& ship) {
    const ShipClass& c = shipClass(ship.hullClass);
    // The class may name more slots than the record holds, so the smaller number ends the count.
    const int32_t last = std::min<int32_t>(c.slotCount, kFittedSlotCount);
    int32_t count = 0;
    for (int32_t n = c.hardpointCount; n < last; ++n)
        if (ship.fittedSlots[static_cast<size_t>(n)].present != 0) ++count;
    return count;
}

int32_t occupiedSystemBays(const GameClient* client) {
    ShipRecord record;
    return occupiedSystemBays(buildActiveShipRecord(client, record));
}

}  // namespace halcyra
