#pragma once
// The ships the overview tests look at: a large hull whose modules land in several categories.

#include "rules/item_kinds.h"
#include "tests/rules/test_ships.h"

namespace halcyra::testing {

// A SYSTEMS UPGRADE MODULE with one bonus pair (code, quality byte).
inline ItemRecord upgradeModule(uint8_t code, uint8_t quality) {
    ItemRecord item = moduleItem(kind::SystemsUpgradeModule);
    item.params[0] = code;
    item.params[1] = quality;
    return item;
}

// A DREADLANCE (12 slots, hardpoints 0-4): a cannon and mining lasers on the hardpoints, and a
// module in each of its seven bays, one of them a railgun.
inline ShipRecord fittedDreadlance() {
    ShipRecord ship = validShip(13);
    ship.fittedSlots[0] = weaponItem(kind::CadencePulseCannon);
    ship.fittedSlots[1] = weaponItem(kind::MiningLasers);
    ship.fittedSlots[5] = moduleItem(kind::PointDefense);
    ship.fittedSlots[6] = moduleItem(kind::OverchargeReactor);
    ItemRecord upgrade = upgradeModule(3, 100);  // capacitor
    upgrade.params[2] = 2;                       // and fire speed
    upgrade.params[3] = 100;
    ship.fittedSlots[7] = upgrade;
    ship.fittedSlots[8] = moduleItem(kind::TargetingOracle);
    ship.fittedSlots[9] = moduleItem(kind::ShieldShunt);
    ship.fittedSlots[10] = moduleItem(kind::EmergencyOverdrive);
    ship.fittedSlots[11] = weaponItem(kind::KestrelRailgun);
    return ship;
}

}  // namespace halcyra::testing
