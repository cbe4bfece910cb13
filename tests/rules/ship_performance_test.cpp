/*
 * Pins how a ship record becomes the figures that steer it and that its stat sheet shows. Tests
 * start from a valid ship of some class, fit modules, weapons or systems into its slots, and
 * compute bonuses, performance, weapon stats or the sheet anew from the changed record. Ship
 * systems sit in their own bays, separate from the fitted slots, and cooldowns are kept by slot
 * index. advancePowerPriority differs from the compute functions in that it changes the ship it is
 * given.
 */
#include "rules/ship_performance.h"

#include <gtest/gtest.h>

#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"
#include "test_ships.h"

namespace halcyra {
namespace {

using testing::moduleItem;
using testing::validShip;
using testing::weaponItem;

// Neutral is 1 for what is multiplied in and 0 for what is added, so a bare ship takes damage in
// full.
TEST(ModuleBonuses, NoModulesGiveNeutralBonuses) {
    const ShipModuleBonuses b = computeModuleBonuses(validShip(1));
    EXPECT_EQ(b.reactiveArmorFactor, 1);
    EXPECT_EQ(b.ballisticArmorFactor, 1);
    EXPECT_EQ(b.overdriveSpeed, 0);
    EXPECT_EQ(b.upgrades.fireSpeed, 0);
    for (uint8_t q : b.bestQuality)
        EXPECT_EQ(q, 0);
    EXPECT_EQ(incomingDamageFactor(b, 0), 1);
    EXPECT_EQ(incomingDamageFactor(b, 7), 1);
}

// Armour modules of one kind multiply: two at 0.8 leave 0.64, two at 0.4 leave 0.16. Damage type 0
// goes by the first and type 1 by the second, and the factor 0.75 for kind 4 applies to both,
// giving 0.48 and 0.12.
TEST(ModuleBonuses, ArmourAndBestQuality) {
    ShipRecord s = validShip(8);
    s.fittedSlots[4] = moduleItem(10, 35);
    s.fittedSlots[5] = moduleItem(10, 35);
    s.fittedSlots[6] = moduleItem(30, 100);
    s.fittedSlots[7] = moduleItem(30, 100);
    s.fittedSlots[8] = moduleItem(15, 90);
    s.fittedSlots[9] = moduleItem(15, 40);
    s.fittedSlots[10] = moduleItem(4, 100);
    const ShipModuleBonuses b = computeModuleBonuses(s);
    EXPECT_EQ(b.reactiveArmorFactor, 0.8f * 0.8f);
    // Written as the full expression because plain equality needs the same float rounding as the
    // computed value.
    EXPECT_EQ(b.ballisticArmorFactor, (1.0f - (0.2f + 0.4f)) * (1.0f - (0.2f + 0.4f)));
    // The best of the two qualities wins here whatever the order, while the salvage value below
    // depends on the slot order.
    EXPECT_EQ(b.bestQuality[15], 90);
    EXPECT_EQ(b.salvageConverterQuality, 40u);  // the last one in slot order
    EXPECT_FLOAT_EQ(incomingDamageFactor(b, 0), 0.64f * 0.75f);
    EXPECT_FLOAT_EQ(incomingDamageFactor(b, 1), 0.16f * 0.75f);
}

TEST(ShipPerformance, TopSpeed) {
    ShipPerformance p = computeShipPerformance(validShip(1), kScreenPerformanceFlags);
    // Without a cruise speed the ship falls back to 165, and there the boost works even without an
    // overdrive.
    p.cruiseSpeed = 0;
    EXPECT_EQ(computeShipTopSpeed(p, false), 165.0f);
    EXPECT_GT(computeShipTopSpeed(p, true), 165.0f);
    p.cruiseSpeed = 300;
    EXPECT_EQ(computeShipTopSpeed(p, false), 300.0f);
    EXPECT_EQ(computeShipTopSpeed(p, true), 300.0f);  // no overdrive: the boost has no effect
    p.overdriveActive = 1;
    EXPECT_GT(computeShipTopSpeed(p, true), 300.0f);
}

TEST(ShipPerformance, OverdriveIsActiveOnlyEarlyInItsCooldown) {
    ShipRecord s = validShip(1);
    ItemRecord overdrive = moduleItem(28);
    overdrive.params[0] = overdrive.params[1] = 100;
    s.fittedSlots[4] = overdrive;
    // A slot's cooldown counts the seconds left, so the effect lasts while the value is still
    // high: 52 is already over, 52.5 is not.
    s.slotCooldowns[4] = 52;
    EXPECT_EQ(computeShipPerformance(s, kScreenPerformanceFlags).overdriveActive, 0);
    s.slotCooldowns[4] = 52.5f;
    const ShipPerformance p = computeShipPerformance(s, kScreenPerformanceFlags);
    EXPECT_EQ(p.overdriveActive, 1);
    EXPECT_EQ(p.overdriveSpeedFactor, 1.5f);
    EXPECT_EQ(p.overdriveThrustFactor, 2.0f);
    EXPECT_EQ(p.boostMultiplier, 1.5f);
}

TEST(ShipPerformance, RechargeRates) {
    ShipRecord s = validShip(1);
    // With the lowest byte of the flags at 0 the capacitor gets no recharge, although the other
    // three are set.
    EXPECT_EQ(computeShipPerformance(s, 0x01010100u).capacitorRecharge, 0);
    const float plain = computeShipPerformance(s, kScreenPerformanceFlags).capacitorRecharge;
    EXPECT_EQ(plain, 6.0f);  // (1.5 - 0.5) x 6 MJ/s
    // Quality 34 is one below the stabilizer's threshold, so the fitted module changes nothing.
    s.fittedSlots[4] = moduleItem(14, 34);
    EXPECT_EQ(computeShipPerformance(s, kScreenPerformanceFlags).capacitorRecharge, plain);
    s.fittedSlots[4] = moduleItem(14, 35);
    EXPECT_FLOAT_EQ(computeShipPerformance(s, kScreenPerformanceFlags).capacitorRecharge,
                    plain * 1.325f);
    s.shieldSplit = 1.0f;
    // The split enters as in the capacitor's formula: (1.5 - 1.0) x 4 SP/s = 2.
    EXPECT_EQ(computeShipPerformance(s, kScreenPerformanceFlags).shieldRecharge, 2.0f);
    const ShipPerformance p = computeShipPerformance(s, 0x00000000u);
    EXPECT_EQ(p.shieldsArmed, 0);
    EXPECT_EQ(p.shieldsClear, 0);
}

// Repair rates add up, and the draw per point is averaged by rate. That keeps rate times draw
// equal to the sum of both sources, with the nanite item bringing 7.5 x 2 = 15 MJ/s.
TEST(ShipPerformance, NaniteRepairWeightsTheDrawPerPoint) {
    ShipRecord s = validShip(2);
    const ShipPerformance before = computeShipPerformance(s, kScreenPerformanceFlags);
    s.fittedSlots[5] = makeStockSystemItem(39, 2, 3);  // 7.5 HP/s at 2 MJ per HP
    const ShipPerformance after = computeShipPerformance(s, kScreenPerformanceFlags);
    EXPECT_EQ(after.hullRepair, before.hullRepair + 7.5f);
    EXPECT_EQ(
        after.repairDrawPerPoint,
        (before.hullRepair * before.repairDrawPerPoint + 7.5f * 2.0f) / (before.hullRepair + 7.5f));
}

TEST(ShipPerformance, ClassFiguresAndTurnRate) {
    const ShipPerformance p = computeShipPerformance(validShip(9), kScreenPerformanceFlags);
    EXPECT_EQ(p.topSpeedBase, 660);
    EXPECT_EQ(p.turnLevelFactor, 0.03f);
    EXPECT_EQ(p.hullRadius, hullClassRadius(9));
    EXPECT_GT(p.turnRate, 0);
    EXPECT_EQ(computeShipTurnRate(p), p.turnRate);
    ShipPerformance fallback = p;
    // A turn rate of 0 switches to the class formula, where the agility level is capped at 10: 1.3
    // x 3.612 x 1.16 x 0.25 is about 1.36.
    fallback.turnRate = 0;
    fallback.agilityLevel = 20;  // counts as 10
    EXPECT_FLOAT_EQ(computeShipTurnRate(fallback), (10 * 0.03f + 1) * 3.612f * 1.16f * 0.25f);
    // Class 3 brings an extra factor of 1.15. The level factor stays 0.03 because it is a field of
    // the copied figures and is not looked up again.
    fallback.hullClass = 3;
    EXPECT_FLOAT_EQ(computeShipTurnRate(fallback),
                    (10 * 0.03f + 1) * 3.612f * 1.16f * 1.15f * 0.25f);
}

TEST(PowerPriority, SplitsMoveAtMostAThirdOfTheStep) {
    ShipRecord s = validShip(1);
    s.shieldPriority = 100;
    s.capacitorPriority = 0;
    // A step of 0.3 may move a split by 0.1, so the five steps are just enough to go from 0.5 to 1
    // for the shields and to 0 for the capacitor. The pools follow: 1.25 x 120 = 150 shields and
    // 0.75 x 180 = 135 capacitor.
    for (int i = 0; i < 5; ++i) {
        const float before = s.shieldSplit;
        advancePowerPriority(s, 0.3f);
        EXPECT_LE(s.shieldSplit - before, 0.1f + 1e-6f);
    }
    EXPECT_FLOAT_EQ(s.shieldSplit, 1.0f);
    EXPECT_NEAR(s.capacitorSplit, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.maxShields, 1.25f * 120.0f);
    EXPECT_NEAR(s.maxCapacitor, 0.75f * 180.0f, 1e-3f);
    // The capacitor's limit shrinks during the loop, so the stored charge has to come down with
    // it.
    EXPECT_LE(s.capacitor, s.maxCapacitor);
    EXPECT_EQ(s.maxHull, 216.0f + 864.0f);
}

TEST(Sensors, LocksAndAcquisition) {
    ShipRecord s = validShip(1);
    EXPECT_EQ(s.maxTargetLocks(), 2);
    EXPECT_EQ(s.targetAcquisitionTime(), 2.0f);
    ItemRecord oracle = moduleItem(8, 100);
    s.fittedSlots[4] = oracle;
    s.fittedSlots[5] = oracle;
    // One oracle of quality 100 adds 3 to the sensor's 2 locks; a second adds nothing, or this
    // would be 8. The shorter acquisition time does not stack either.
    EXPECT_EQ(s.maxTargetLocks(), 5);
    EXPECT_FLOAT_EQ(s.targetAcquisitionTime(), 0.4f * 2.0f);
    // With no sensor the oracles have nothing to extend, so there are no locks, and the time stops
    // at its floor of 0.1 rather than reaching 0.
    s.shipSystems[5] = ItemRecord{};
    EXPECT_EQ(s.maxTargetLocks(), 0);
    EXPECT_GE(s.targetAcquisitionTime(), 0.1f);
    EXPECT_EQ(s.targetAcquisitionTime(), 0.1f);
}

TEST(WeaponStats, OverchargeCapAndAccelerator) {
    ShipRecord s = validShip(19);
    const ItemRecord siege = weaponItem(23, 100);
    s.fittedSlots[0] = siege;
    WeaponStats w = weaponStatsForShip(s, siege);
    EXPECT_TRUE(w.isMissile);
    EXPECT_FLOAT_EQ(w.damage, 150.0f * 2.2f);
    const float speed = w.velocity;
    ItemRecord accelerator = moduleItem(51, 100, 0);
    s.fittedSlots[16] = accelerator;
    w = weaponStatsForShip(s, siege);
    // An accelerator in another slot changes the stats of the launcher, which is why the whole
    // ship is passed along with the weapon.
    EXPECT_EQ(w.velocity, speed * 1.25f);
    EXPECT_GE(w.guidance, 0.75f);
    EXPECT_LE(w.guidance, 4.0f);

    ShipRecord gunship = validShip(13);
    const ItemRecord rail = weaponItem(43, 100);
    const WeaponStats cold = weaponStatsForShip(gunship, rail);
    gunship.overchargeTime = 5;
    const WeaponStats hot = weaponStatsForShip(gunship, rail);
    // Time left on the overcharge raises the gun's damage by a fifth, still held under the cap of
    // 1000.
    EXPECT_EQ(hot.damage, cold.damage * 1.2f);
    EXPECT_LE(hot.damage, 1000.0f);
    EXPECT_FALSE(weaponStatsForShip(gunship, moduleItem(2)).isWeapon);
    // Stats left at their defaults give a rate of 0, so an empty slot adds nothing to a sum.
    EXPECT_EQ(damagePerSecond(WeaponStats{}), 0);
    EXPECT_EQ(weaponCapacitorDraw(hot), hot.capacitorPerShot / hot.interval);
}

TEST(StatSheet, CountsWeaponsOnAcceptingHardpoints) {
    ShipRecord s = validShip(9);  // KESTREL: hardpoints 0-3, masks 3, 3, 3, 11
    s.fittedSlots[0] = weaponItem(40);
    s.fittedSlots[1] = weaponItem(16);
    s.fittedSlots[2] = weaponItem(17);  // a missile rack finds no gunship hardpoint
    s.fittedSlots[5] = weaponItem(40);  // a weapon in a system bay does not count
    const ShipStatSheet sheet = computeShipStatSheet(s, kScreenPerformanceFlags);
    EXPECT_TRUE(sheet.weapons[0].isWeapon);
    EXPECT_TRUE(sheet.weapons[1].isWeapon);
    EXPECT_FALSE(sheet.weapons[2].isWeapon);
    EXPECT_FALSE(sheet.weapons[5].isWeapon);
    // The sheet keeps one weapon entry per slot, and the rate sums just the two that sit on
    // accepting hardpoints; slots 2 and 5 add nothing.
    EXPECT_FLOAT_EQ(sheet.damageRate,
                    damagePerSecond(sheet.weapons[0]) + damagePerSecond(sheet.weapons[1]));
    EXPECT_EQ(sheet.slotCount, 9);
    EXPECT_EQ(sheet.hardpointCount, 4);
    EXPECT_EQ(sheet.weaponCount, 4);
    EXPECT_EQ(sheet.fittedCount, 4);
    EXPECT_NEAR(sheet.hullLength, 150.0f, 1e-3f);
    EXPECT_EQ(sheet.hullDepth, 20);
    EXPECT_EQ(sheet.coverageDiameter, 2 * hullClassRadius(9));
    EXPECT_EQ(sheet.sensorRadius, 12000);
    EXPECT_EQ(sheet.reactorOutput, 990);
    EXPECT_EQ(sheet.freeCapacity, s.freeCargoCapacity());
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

TEST(Sensors, DetectionRange) {
    const ShipRecord s = testing::validShip(1);
    // The second argument selects the shorter range, 4400 against the sensor's full 12000; an
    // empty bay detects nothing.
    EXPECT_EQ(shipDetectionRange(s.shipSystems[5], false), 12000);
    EXPECT_EQ(shipDetectionRange(s.shipSystems[5], true), 4400);
    EXPECT_EQ(shipDetectionRange(ItemRecord{}, false), 0);
}

// The rate is 1 divided by the interval. A zero or negative interval gives 0, which avoids a
// division by zero and a negative rate.
TEST(WeaponStatsSheet, ShotsPerSecond) {
    struct Case {
        const char* name;
        bool isWeapon;
        float interval;
        float expected;
    };
    const Case cases[] = {
        {"a quarter-second cycle", true, 0.25f, 4.0f},
        {"a slow cannon", true, 2.0f, 0.5f},
        {"no weapon", false, 0.25f, 0.0f},
        {"no interval", true, 0.0f, 0.0f},
        {"a negative interval", true, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        WeaponStats stats;
        stats.isWeapon = c.isWeapon;
        stats.interval = c.interval;
        EXPECT_FLOAT_EQ(weaponShotsPerSecond(stats), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
