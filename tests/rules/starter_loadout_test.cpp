// The shipyard preview's records: a hull's class defaults and the starter fit on top of them.
#include "rules/starter_loadout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rules/item_stats.h"
#include "rules/ship_classes.h"
#include "test_ships.h"

namespace halcyra {
namespace {

using testing::ammoStack;
using testing::moduleItem;
using testing::validShip;

// Builds the exact item a test expects, with every parameter byte set to the same value. The tests
// compare whole items, so a stray difference in quality, load, parameters or flags fails them.
ItemRecord presentItem(uint8_t kind, uint8_t quality, uint16_t load, uint8_t params,
                       uint8_t flags) {
    ItemRecord item = moduleItem(kind, quality, load);
    item.params.fill(params);
    item.flags = flags;
    return item;
}

// A record worn by use: another class's systems, skewed power, a slowed drive and stray bytes.
ShipRecord wornShip(int hullClass) {
    ShipRecord ship;
    ship.hullClass = static_cast<uint8_t>(hullClass);
    ship.shipSystems = makeStockShipSystems(3);  // no case uses class 3
    ship.speedFactor = 0.25f;
    ship.reserved.fill(7);
    ship.shieldPriority = 90;
    ship.capacitorPriority = 10;
    ship.shieldSplit = 0.9f;
    ship.capacitorSplit = 0.1f;
    ship.powerMode = 2;
    // Shields and capacitor lie below their maxima and the hull far above, so the test can tell a
    // pool that was left alone from one that was filled or cut down.
    ship.shields = 1.0f;
    ship.hull = 1e9f;
    ship.capacitor = 2.0f;
    return ship;
}

TEST(ClassDefaults, ResetSystemsPowerAndFactorAndFillThePoolsOnlyWhenAsked) {
    struct Case {
        const char* name;
        int hullClass;
        bool keepValues;
    };
    const Case cases[] = {
        {"a frigate keeps its pools within the new maxima", 5, false},
        {"keep values starts a frigate full", 5, true},
        {"a mining ship", 16, true},
        {"the battleship", 19, false},
    };
    // Runs each worn ship through applyClassDefaults. Systems, power settings, drive factor and
    // reserved bytes are reset whatever the flag; the flag only decides what happens to shields
    // and capacitor.
    for (const Case& c : cases) {
        ShipRecord ship = wornShip(c.hullClass);
        ship.applyClassDefaults(c.keepValues);
        // A fresh record of the class with level power gives the maxima the defaults must reach.
        const ShipRecord fresh = validShip(c.hullClass);
        EXPECT_TRUE(ship.shipSystems == makeStockShipSystems(c.hullClass)) << c.name;
        EXPECT_FLOAT_EQ(ship.speedFactor, 1.0f) << c.name;
        for (uint8_t b : ship.reserved)
            EXPECT_EQ(b, 0) << c.name;
        EXPECT_EQ(ship.shieldPriority, 50) << c.name;
        EXPECT_EQ(ship.capacitorPriority, 50) << c.name;
        EXPECT_FLOAT_EQ(ship.shieldSplit, 0.5f) << c.name;
        EXPECT_FLOAT_EQ(ship.capacitorSplit, 0.5f) << c.name;
        EXPECT_EQ(ship.powerMode, 0) << c.name;
        EXPECT_FLOAT_EQ(ship.maxShields, fresh.maxShields) << c.name;
        EXPECT_FLOAT_EQ(ship.maxCapacitor, fresh.maxCapacitor) << c.name;
        EXPECT_FLOAT_EQ(ship.maxHull, fresh.maxHull) << c.name;
        // If the maximum were as low as 1, shields left at 1 would look the same as shields filled
        // up, and the next check would prove nothing.
        ASSERT_GT(ship.maxShields, 2.0f) << c.name;
        // Despite the flag's name, true fills both pools to their maxima, while false leaves the
        // worn values 1 and 2.
        EXPECT_FLOAT_EQ(ship.shields, c.keepValues ? ship.maxShields : 1.0f) << c.name;
        EXPECT_FLOAT_EQ(ship.capacitor, c.keepValues ? ship.maxCapacitor : 2.0f) << c.name;
        // The hull ends at its maximum either way: with false it is cut down from 1e9.
        EXPECT_FLOAT_EQ(ship.hull, ship.maxHull) << c.name << ": never above its maximum";
    }
}

TEST(ClassDefaults, OnlyAnEmptyBattleshipBaySixteenGetsTheAccelerator) {
    ShipRecord battleship = wornShip(19);
    battleship.applyClassDefaults(true);
    EXPECT_TRUE(battleship.fittedSlots[16] == presentItem(kind::DeadbandAccelerator, 100, 0, 0, 0));

    ShipRecord fitted = wornShip(19);
    // Quality 73 marks this accelerator as the ship's own, since the one fitted by default has
    // quality 100.
    const ItemRecord own = presentItem(kind::DeadbandAccelerator, 73, 0, 0, 0);
    fitted.fittedSlots[16] = own;
    fitted.applyClassDefaults(true);
    EXPECT_TRUE(fitted.fittedSlots[16] == own) << "a fitted accelerator stays";

    ShipRecord frigate = wornShip(5);
    frigate.applyClassDefaults(true);
    EXPECT_EQ(frigate.fittedSlots[16].present, 0) << "other classes have no such bay";
}

// A preview before the starter fit, with the stock load shifted by `extraLoad`.
ShipRecord starterBase(int hullClass, int extraLoad) {
    ShipRecord ship;
    ship.hullClass = static_cast<uint8_t>(hullClass);
    ship.applyClassDefaults(true);
    // The shift goes into the first system's load, so the total load moves by the same amount
    // while the reactor stays as it is. The sum is cast to 16 bits unchecked and must not be
    // negative or overflow.
    ship.shipSystems[0].reactorLoad =
        static_cast<uint16_t>(ship.shipSystems[0].reactorLoad + extraLoad);
    return ship;
}

// Returns the slot that holds the EMP I, or -1 if there is none. The scan goes on after a find so
// that a second one fails the test.
int empSlot(const ShipRecord& ship) {
    int found = -1;
    for (int n = 0; n < kFittedSlotCount; ++n) {
        if (ship.fittedSlots[static_cast<size_t>(n)].kind != kind::EmpI) continue;
        EXPECT_EQ(found, -1) << "a second EMP I in slot " << n;
        found = n;
    }
    return found;
}

TEST(StarterLoadout, FitsTheThreeStarterItemsAndOneSlugStack) {
    ShipRecord ship = starterBase(1, 0);
    fillStarterLoadout(ship);
    EXPECT_TRUE(ship.fittedSlots[0] == presentItem(kind::CadencePulseCannon, 45, 38, 45, 1));
    EXPECT_TRUE(ship.fittedSlots[1] == presentItem(kind::KestrelRailgun, 45, 54, 45, 1));
    EXPECT_TRUE(ship.fittedSlots[2] == presentItem(kind::MiningLasers, 45, 50, 0, 1));
    ASSERT_EQ(ship.cargoCount, 1);
    EXPECT_TRUE(ship.cargo[0] == ammoStack(kind::RailgunSlugs, 100));
    EXPECT_EQ(ship.cargo[0].ammoCount(), 100);

    ShipRecord full = starterBase(1, 0);
    // Only the count is raised and the stacks stay empty, so the count alone must stop the slug
    // stack from being added.
    full.cargoCount = kCargoStackLimit;
    fillStarterLoadout(full);
    EXPECT_EQ(full.cargoCount, kCargoStackLimit) << "a full hold takes no 51st stack";
}

TEST(StarterLoadout, AnEmpGoesToTheFirstFreeBayOnlyWithEightLoadToSpare) {
    // What the stock class-1 reactor has left after the three starter items.
    ShipRecord probe = starterBase(1, 0);
    fillStarterLoadout(probe);
    // The EMP may already have been fitted, so it is taken out again; its load would otherwise be
    // missing from the spare amount.
    for (ItemRecord& slot : probe.fittedSlots)
        if (slot.kind == kind::EmpI) slot = {};
    const float output = computeItemStats(probe.shipSystems[2], 0).main;
    // The output is rounded down before the load is subtracted. With an output of 300.7 and a load
    // of 280, for example, 20 would be spare.
    const int spare =
        static_cast<int>(std::floor(output)) - static_cast<int>(probe.totalReactorLoad());
    // Also keeps the shifts below from going negative, as spare - 8 is the smallest of them.
    ASSERT_GE(spare, 8) << "the stock class-1 reactor carries the EMP";
    // Slots below the hardpoint count are hardpoints, so this index is the first bay after them.
    const int firstBay = shipClass(1).hardpointCount;

    struct Case {
        const char* name;
        int extraLoad;
        bool firstBayTaken;
        int expectedSlot;
    };
    // A shift of spare - 8 leaves exactly 8, which is the EMP's load, and spare - 7 leaves 7.
    const Case cases[] = {
        {"exactly eight to spare", spare - 8, false, firstBay},
        {"one short of eight: no later bay is tried either", spare - 7, false, -1},
        {"the first free bay is the next one", spare - 8, true, firstBay + 1},
    };
    for (const Case& c : cases) {
        ShipRecord ship = starterBase(1, c.extraLoad);
        // The module that blocks the bay has a load of 0, so the spare load stays at 8 and only
        // the choice of bay changes.
        if (c.firstBayTaken)
            ship.fittedSlots[static_cast<size_t>(firstBay)] =
                presentItem(kind::ShieldShunt, 35, 0, 0, 0);
        fillStarterLoadout(ship);
        EXPECT_EQ(empSlot(ship), c.expectedSlot) << c.name;
        // A slot of -1 cast to size_t would index far outside the array.
        if (c.expectedSlot < 0) continue;
        EXPECT_TRUE(ship.fittedSlots[static_cast<size_t>(c.expectedSlot)] ==
                    presentItem(kind::EmpI, 35, 8, 0, 0))
            << c.name;
    }
}

}  // namespace
}  // namespace halcyra
