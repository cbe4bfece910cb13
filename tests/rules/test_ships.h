/*
 * Each builder fills an ItemRecord or ShipRecord field by field and returns it by value, so a test
 * can alter its copy freely. The ammo and knowledge builders start from moduleItem and then pack
 * their numbers into params, lowest byte first.
 */
#pragma once
// Small builders of valid records shared by the rules tests.

#include <cstring>

#include "rules/item_rolls.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"

namespace halcyra::testing {

// A valid ship of a class: stock systems, pools at their maxima.
inline ShipRecord validShip(int hullClass) {
    ShipRecord ship;
    ship.hullClass = static_cast<uint8_t>(hullClass);
    ship.shipSystems = makeStockShipSystems(hullClass);
    // The pools below copy the record's maxima, so they are filled after this call and after the
    // stock systems are in place.
    advancePowerPriority(ship, 0.0f);
    ship.hull = ship.maxHull;
    ship.shields = ship.maxShields;
    ship.capacitor = ship.maxCapacitor;
    return ship;
}

inline ItemRecord weaponItem(uint8_t kind, uint8_t param = 50, uint16_t load = 40) {
    ItemRecord item;
    item.kind = kind;
    item.quality = 60;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = load;
    item.params.fill(param);
    return item;
}

inline ItemRecord moduleItem(uint8_t kind, uint8_t quality = 60, uint16_t load = 20) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = load;
    return item;
}

inline ItemRecord ammoStack(uint8_t kind, uint16_t rounds) {
    ItemRecord item = moduleItem(kind, 35, 0);
    // Low byte first: 300 rounds are stored as 44 and 1.
    item.params[0] = static_cast<uint8_t>(rounds);
    item.params[1] = static_cast<uint8_t>(rounds >> 8);
    return item;
}

inline ItemRecord knowledgeItem(uint8_t kind, uint8_t copies, uint32_t target) {
    ItemRecord item = moduleItem(kind, 35, 0);
    item.params[0] = copies;
    // The target takes params 1 to 4: 0x01020304 is stored as 4, 3, 2, 1.
    for (int i = 0; i < 4; ++i)
        item.params[1 + i] = static_cast<uint8_t>(target >> (8 * i));
    return item;
}

inline void setName(std::array<char, kShipNameBytes>& field, const char* text) {
    field.fill(0);
    // A text that fills the whole field leaves no terminating zero.
    std::strncpy(field.data(), text, field.size());
}

}  // namespace halcyra::testing
