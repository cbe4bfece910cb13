/*
 * Checks how a ship's hold is counted, capped, filled and weighed. Items and resources are both
 * turned into cargo units, and the sum is held against a capacity. Additions go into matching
 * stacks first and then open new ones, until the units or the fifty stacks run out. Most tests
 * take a ship from validShip, change a few fields and call the rule; within a test, later steps
 * often build on the hold the earlier ones left.
 */
#include "rules/cargo_rules.h"

#include <gtest/gtest.h>

#include <array>

#include "rules/ship_classes.h"
#include "test_ships.h"

namespace halcyra {
namespace {

using testing::ammoStack;
using testing::knowledgeItem;
using testing::validShip;

TEST(CargoUnits, StacksAndResources) {
    // Three systems of kind 32 take three units each, which gives the 9 below.
    ShipRecord s = validShip(15);
    s.cargoCount = 3;
    for (int i = 0; i < 3; ++i)
        s.cargo[i] = makeStockSystemItem(32, 1, 1);
    EXPECT_EQ(s.cargoUnitsUsed(), 9);
    struct Case {
        uint32_t amount;
        int64_t units;
    };
    // A started thousand counts as a whole unit, so 1001 takes 2. The largest 32-bit amount must
    // round up as well, which adding 999 in 32 bits would break by wrapping.
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{1000, 1}, Case{1001, 2}, Case{4294967295u, 4294968}})
        EXPECT_EQ(resourceUnits(c.amount), c.units) << c.amount;
    // Each resource is rounded up by itself: 1, 1, 2 and 0 units on top of the 9. Rounding the sum
    // of 2002 instead would give 3 and a total of 12.
    s.resources = {1, 1000, 1001, 0};
    EXPECT_EQ(s.cargoUnitsUsed(), 13);
    EXPECT_EQ(makeStockSystemItem(34, 1, 1).cargoUnits(), 2);
    EXPECT_EQ(ItemRecord{}.cargoUnits(), 1);
}

TEST(CargoUnits, LiveCargoAndCapping) {
    std::array<ItemRecord, 3> live = {makeStockSystemItem(36, 1, 1), ItemRecord{},
                                      ammoStack(41, 5)};
    // Raw amounts are signed and may be out of range: -5 becomes 0, and 250001 is cut to the class
    // 18 limit of 250000. Class 1 stops at 60000.
    const std::array<int32_t, 4> raw = {-5, 70000, 1, 250001};
    const std::array<uint32_t, 4> capped = cappedResourceAmounts(raw, 18);
    EXPECT_EQ(capped, (std::array<uint32_t, 4>{0, 70000, 1, 250000}));
    EXPECT_EQ(cappedResourceAmounts(raw, 1)[1], 60000u);
    EXPECT_EQ(cargoItemUnitsUsed(live), 3);
    EXPECT_EQ(cargoUnitsUsed(live, capped), 3 + 0 + 70 + 1 + 250);
    const std::array<uint32_t, 4> none{};
    // A hold filled exactly to capacity is accepted, and one resource amount of 1 adds a whole
    // unit and tips it over. A negative item count is refused even though it is below the
    // capacity.
    EXPECT_TRUE(canCargoAccept(5, none, 5));
    EXPECT_FALSE(canCargoAccept(5, std::array<uint32_t, 4>{1, 0, 0, 0}, 5));
    EXPECT_FALSE(canCargoAccept(-1, none, 0));
}

TEST(CargoCapacity, FreeCapacityNeverNegative) {
    ShipRecord s = validShip(1);
    EXPECT_EQ(s.freeCargoCapacity(), 91 - s.systemBaysCapacityUse());
    // This one system takes more than the whole hull offers, so the plain difference would be
    // negative; the result must stop at 0.
    s.shipSystems[2] = makeSystemItem(34, 0, 7, {100, 100, 1, 1, 1, 1, 1, 1});
    EXPECT_GT(s.systemBaysCapacityUse(), hullCapacity(1));
    EXPECT_EQ(s.freeCargoCapacity(), 0);
}

// The room is an amount, not units: free units times 1000 plus what is left in the started unit,
// but no more than the distance to the hold limit. In the first case 3 item units and 3 resource
// units leave 4 of 10, so 4000 plus 500 gives 4500. An overfilled hold gives 0 even if its last
// unit is only half used.
TEST(ResourceRoom, FollowsTheHoldAndTheCapacity) {
    struct Case {
        const char* about;
        int64_t itemUnits;
        std::array<uint32_t, 4> amounts;
        int index;
        uint32_t limit;
        int64_t capacity;
        uint32_t room;
    } const cases[] = {
        {"the rest of the started unit and the free units", 3, {2500, 0, 0, 0}, 0, 60000, 10, 4500},
        {"the hold limit is nearer", 3, {2500, 0, 0, 0}, 0, 3000, 10, 500},
        {"a whole amount starts no unit", 0, {3000, 0, 0, 0}, 0, 60000, 10, 7000},
        {"another resource's units take room too", 0, {2500, 1000, 0, 0}, 1, 60000, 5, 1000},
        {"at the hold limit", 0, {0, 0, 60000, 0}, 2, 60000, 100, 0},
        {"index past the four resources", 3, {2500, 0, 0, 0}, 4, 60000, 10, 0},
        {"a negative index", 3, {2500, 0, 0, 0}, -1, 60000, 10, 0},
        {"items and resources overfill the hold", 8, {2500, 0, 0, 0}, 0, 60000, 10, 0},
        {"exactly full", 0, {0, 1000, 0, 0}, 1, 60000, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resourceRoomInCargo(c.itemUnits, c.amounts, c.index, c.limit, c.capacity), c.room)
            << c.about;
}

TEST(CargoMass, EmptyShipWeighsItsFrame) {
    ShipRecord s = validShip(7);
    // With the systems removed the frame is the only weight left, so the 5 added by 1000 of a
    // resource can be read off directly. Class 0 falls back to a mass of 200.
    s.shipSystems = {};
    EXPECT_EQ(s.totalMass(), shipClassFrameMass(7));
    s.resources = {1000, 0, 0, 0};
    EXPECT_EQ(s.totalMass(), shipClassFrameMass(7) + 5.0f);
    s.hullClass = 0;
    s.resources = {};
    EXPECT_EQ(s.totalMass(), 200);
}

TEST(CargoLimits, HoldTimersHangarAndVault) {
    const std::array<uint32_t, 4> amounts = {100000, 0, 0, 0};
    EXPECT_TRUE(resourcesWithinHold(amounts, 14));
    EXPECT_FALSE(resourcesWithinHold(amounts, 13));
    // Both 0 and 120 are accepted, while a single timer just below zero fails the whole list.
    const std::array<float, 3> timers = {0, 120, 60};
    EXPECT_TRUE(timersInRange(timers));
    const std::array<float, 2> bad = {-0.001f, 1};
    EXPECT_FALSE(timersInRange(bad));
    PilotStorage p;
    // The occupied bays are not next to each other, so the count has to look at each bay's flag
    // and cannot stop at the first free one.
    p.hangar[3].occupied = 1;
    p.hangar[9].occupied = 1;
    EXPECT_EQ(occupiedHangarCount(p), 2);
    struct Case {
        uint16_t capacity;
        uint32_t price;
    };
    // A price exists at the exact steps 200, 400, 600 and 800. The other capacities here give 0,
    // including 300, which lies between two steps.
    for (const Case& c : {Case{200, 1000}, Case{400, 5000}, Case{600, 10000}, Case{800, 20000},
                          Case{1000, 0}, Case{300, 0}, Case{0, 0}, Case{1200, 0}}) {
        p.vaultCapacity = c.capacity;
        EXPECT_EQ(vaultExpansionPrice(p), c.price) << c.capacity;
    }
}

TEST(AddAmmo, TopsUpThenOpensStacks) {
    ShipRecord s = validShip(15);
    s.cargoCount = 1;
    s.cargo[0] = ammoStack(41, 600);
    s.cargo[0].params[4] = 0;
    EXPECT_EQ(addAmmoToCargo(s, 41, 2500, 100), 2500u);
    // 400 top up the stack; the other 2100 open stacks of 1000, 1000 and 100.
    EXPECT_EQ(s.cargoCount, 4);
    EXPECT_EQ(s.cargo[0].ammoCount(), 1000);
    EXPECT_EQ(s.cargo[1].ammoCount(), 1000);
    EXPECT_EQ(s.cargo[2].ammoCount(), 1000);
    EXPECT_EQ(s.cargo[3].ammoCount(), 100);
    EXPECT_TRUE(s.cargo[3].isValid(true));
}

TEST(AddAmmo, StopsAtTheLimitOrFiftyStacks) {
    ShipRecord s = validShip(15);
    // The return value is what was really added, here 400 of 1000, because a capacity of 2 units
    // holds two stacks.
    EXPECT_EQ(addAmmoToCargo(s, 47, 1000, 2), 400u);  // two stacks of 200
    EXPECT_EQ(s.cargoCount, 2);
    ShipRecord full = validShip(15);
    // Capacity would allow more here; the fifty stacks of 1000 rounds are the limit.
    EXPECT_EQ(addAmmoToCargo(full, 41, 100000, 1000), 50000u);
    EXPECT_EQ(full.cargoCount, 50);
    EXPECT_EQ(addAmmoToCargo(full, 41, 5, 1000), 0u);
    EXPECT_EQ(addAmmoToCargo(full, 40, 5, 1000), 0u);  // not ammunition
}

TEST(AddKnowledge, MergesThenAppends) {
    ShipRecord s = validShip(1);
    s.cargoCount = 1;
    s.cargo[0] = knowledgeItem(53, 60, 11840);
    // A stack holds at most 100 copies: 60 and 70 make 130, so 100 stay in the first stack and 30
    // open a second.
    EXPECT_TRUE(addItemToCargoStacks(s.cargo, s.cargoCount, knowledgeItem(53, 70, 11840)));
    EXPECT_EQ(s.cargoCount, 2);
    EXPECT_EQ(s.cargo[0].params[0], 100);
    EXPECT_EQ(s.cargo[1].params[0], 30);
    // Another target never merges, even though the stack of 30 has room.
    EXPECT_TRUE(addItemToCargoStacks(s.cargo, s.cargoCount, knowledgeItem(53, 70, 11841)));
    EXPECT_EQ(s.cargoCount, 3);
    EXPECT_EQ(s.cargo[2].params[0], 70);
    EXPECT_FALSE(addItemToCargoStacks(s.cargo, s.cargoCount, knowledgeItem(53, 0, 11840)));
    EXPECT_EQ(s.cargoCount, 3);
}

TEST(AddKnowledge, AFiftyFirstStackIsRefusedAfterMerging) {
    ShipRecord s = validShip(1);
    s.cargoCount = 50;
    for (auto& stack : s.cargo)
        stack = ammoStack(41, 1);
    s.cargo[10] = knowledgeItem(52, 90, 4);
    // Ten of the 20 copies fill the stack from 90 to 100, and the other ten would need a new
    // stack. A false result therefore does not mean that the hold is unchanged.
    EXPECT_FALSE(addItemToCargoStacks(s.cargo, s.cargoCount, knowledgeItem(52, 20, 4)));
    EXPECT_EQ(s.cargoCount, 50);
    EXPECT_EQ(s.cargo[10].params[0], 100);  // the merged copies stay merged
    uint8_t outsideCount = 200;             // a count from outside never reaches past the array
    EXPECT_FALSE(addItemToCargoStacks(s.cargo, outsideCount, knowledgeItem(52, 1, 5)));
}

TEST(AmmoStockTarget, RangesAndReservations) {
    ShipRecord s = validShip(15);
    const ShipRecord before = s;
    EXPECT_FALSE(setAmmoStockTarget(s, 0, 5001, 1000));
    EXPECT_FALSE(setAmmoStockTarget(s, 1, 50001, 1000));
    EXPECT_FALSE(setAmmoStockTarget(s, 2, 10, 1000));
    // Comparing the encoded bytes catches a change in any encoded field, not just in the target.
    EXPECT_EQ(encodeShipRecord(s), encodeShipRecord(before));

    // 700 rounds at 200 a stack need four reservations, the last one partly used.
    ASSERT_TRUE(setAmmoStockTarget(s, 0, 700, 1000));
    EXPECT_EQ(s.missileStockTarget, 700);
    EXPECT_EQ(s.cargoCount, 4);  // four empty reservations of 200
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.cargo[i].isEmptyAmmoStack());

    s.cargo[1] = ammoStack(47, 150);  // one reservation holds rounds now
    // Dropping the target removes the empty reservations and closes the gaps, so the stack with
    // rounds moves from index 1 to 0.
    ASSERT_TRUE(setAmmoStockTarget(s, 0, 0, 1000));
    EXPECT_EQ(s.missileStockTarget, 0);
    EXPECT_EQ(s.cargoCount, 1);  // only the stack with rounds stays
    EXPECT_EQ(s.cargo[0].ammoCount(), 150);
}

TEST(AmmoStockTarget, RefusedWhenTheHoldIsFull) {
    ShipRecord s = validShip(15);
    const ShipRecord before = s;
    // The target is one below the 50001 refused above, so it is the capacity of 10 that refuses
    // it. No reservation may be left behind.
    EXPECT_FALSE(setAmmoStockTarget(s, 1, 50000, 10));
    EXPECT_EQ(encodeShipRecord(s), encodeShipRecord(before));
}

}  // namespace
}  // namespace halcyra
