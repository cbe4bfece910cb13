/*
 * Pins the figures computed from item records, from the basic quality factors up to whole ship
 * systems, upgrades, modules and weapons. System records are built with makeSystemItem or the
 * stock makers and passed to computeItemStats, whose second argument is a hull class, or 0 when no
 * hull is involved. Parameters are mostly held at one value so that a single factor explains a
 * result. Where plain equality is used on a float, the order of the arithmetic is pinned as well
 * as the value.
 */
#include "rules/item_stats.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/item_rolls.h"
#include "rules/ship_classes.h"

namespace halcyra {
namespace {

std::array<int, 8> all(int v) {
    std::array<int, 8> values;
    values.fill(v);
    return values;
}

// Both factors fit straight lines through 1.0 at a parameter of 50: 0.7 + 0.006 x p rises with the
// roll, while 1.1 - 0.002 x p falls, since a better roll makes an item smaller or lighter. The
// unit qualities clamp to 0 and 1 outside their scales.
TEST(ItemStats, Factors) {
    EXPECT_FLOAT_EQ(paramFactor(1), 0.706f);
    EXPECT_FLOAT_EQ(paramFactor(100), 1.3f);
    EXPECT_FLOAT_EQ(efficiencyFactor(1), 1.098f);
    EXPECT_FLOAT_EQ(efficiencyFactor(100), 0.9f);
    EXPECT_EQ(unitParamQuality(0), 0.0f);
    EXPECT_EQ(unitParamQuality(100), 1.0f);
    EXPECT_EQ(unitQualityByte(34), 0.0f);
    EXPECT_EQ(unitQualityByte(101), 1.0f);
}

// Four reasons to give no figures: the rolled bit 0x80 is cleared, the variant does not exist (bit
// 0x40 adds 4 to variant 1), nothing is present, or the kind is no ship system. Each must give
// zeros rather than figures from meaningless parameters.
TEST(ItemStats, ZeroForRecordsWithoutStats) {
    ItemRecord notRolled = makeSystemItem(34, 0, 1, all(50));
    notRolled.flags &= 0x7f;
    ItemRecord badVariant = makeSystemItem(33, 1, 1, all(50));
    badVariant.flags |= 0x40;  // variant 5 of a two-variant kind
    ItemRecord empty = makeSystemItem(34, 0, 1, all(50));
    empty.present = 0;
    ItemRecord weapon;
    weapon.kind = 16;
    weapon.present = 1;
    for (const ItemRecord& item : {notRolled, badVariant, empty, weapon}) {
        const ItemStats s = computeItemStats(item, 0);
        EXPECT_EQ(s.capacityUnits, 0);
        EXPECT_EQ(s.mass, 0);
        EXPECT_EQ(s.main, 0);
    }
}

TEST(ItemStats, ReactorAndPlatingCarryNoLoad) {
    for (int p : {1, 50, 100}) {
        EXPECT_EQ(computeItemStats(makeSystemItem(34, 2, 4, all(p)), 0).reactorLoad, 0);
        EXPECT_EQ(computeItemStats(makeSystemItem(33, 0, 4, all(p)), 0).reactorLoad, 0);
    }
}

TEST(ItemStats, NaniteRepair) {
    const ItemStats s = computeItemStats(makeStockSystemItem(39, 1, 2), 0);
    EXPECT_EQ(s.capacityUnits, 5);
    EXPECT_EQ(s.mass, 20);
    EXPECT_EQ(s.reactorLoad, 45);
    // For this kind main is the repair rate and drawPerPoint the cost of one point, so full repair
    // draws 5 x 2 = 10 MJ/s.
    EXPECT_EQ(s.main, 5);
    EXPECT_EQ(s.drawPerPoint, 2);
}

TEST(ItemStats, LatticePlatingOnAHullTakesOneUnitMore) {
    for (int c = 1; c <= 21; ++c) {
        const ItemRecord lattice = makeSystemItem(33, 0, 2, all(60));
        const ItemRecord bulwark = makeSystemItem(33, 1, 2, all(60));
        const float a = computeItemStats(lattice, c).capacityUnits;
        const float b = computeItemStats(bulwark, c).capacityUnits;
        // The extra unit is a fixed addition, not a proportion of the size: VIPER takes 3 units
        // for Bulwark and 4 for Lattice.
        EXPECT_EQ(a, b + 1) << c;
        // VIPER: the area factor equals the divisor, so ceil(3 x m(60)) = ceil(2.94).
        if (c == 1) {
            EXPECT_EQ(b, 3);
        }
    }
}

// Parameter 2 sets the locks: the base is 2, a roll of 85 or more adds one and variant 2 adds one.
// Variant 2 at 100 therefore gives 2 + 1 + 1 = 4, no more than at 85.
TEST(ItemStats, SensorLocks) {
    struct Case {
        int variant;
        int p2;
        float locks;
    };
    const std::vector<Case> cases = {{0, 84, 2}, {1, 84, 2}, {2, 84, 3},
                                     {0, 85, 3}, {2, 85, 4}, {2, 100, 4}};
    for (const Case& c : cases) {
        std::array<int, 8> v = all(60);
        v[2] = c.p2;
        EXPECT_EQ(computeItemStats(makeSystemItem(37, c.variant, 3, v), 0).locks, c.locks)
            << c.variant << " " << c.p2;
    }
}

TEST(ItemStats, TierZeroSensorHasHalfTheRadius) {
    const float r0 = computeItemStats(makeSystemItem(37, 0, 0, all(70)), 0).main;
    const float r1 = computeItemStats(makeSystemItem(37, 0, 1, all(70)), 0).main;
    // Doubling is exact in binary floating point, so plain equality holds here.
    EXPECT_EQ(r0 * 2, r1);
}

TEST(ItemStats, SlipstreamMassDividesByWholeUnits) {
    const ItemRecord drive = makeSystemItem(32, 1, 1, all(50));
    const ItemStats s = computeItemStats(drive, 0);
    const float m6 = efficiencyFactor(50);
    // The divisor is the whole number 13, giving 2 per unit; 12.96 would give about 2.006, and the
    // next check keeps that figure out.
    EXPECT_EQ(s.mass, s.capacityUnits * 26.0f / 13.0f * m6);
    EXPECT_NE(s.mass, s.capacityUnits * 26.0f / 12.96f * m6);
}

TEST(ItemStats, StockViperSystemsExact) {
    // All parameters 50 at tier 1: q = 1.0, m = 1.0, so the figures are the bases.
    const auto bays = makeStockShipSystems(1);
    // Fields change meaning with the kind. For the drive main is the cruise speed, for the reactor
    // its output, for the capacitor and shield the size of the pool. The sensor keeps its radius
    // in main and its acquisition time in seconds in rate, where the capacitor and shield keep
    // their recharge.
    const ItemStats drive = computeItemStats(bays[0], 0);
    EXPECT_EQ(drive.capacityUnits, 12);
    EXPECT_EQ(drive.reactorLoad, 54);
    EXPECT_EQ(drive.main, 300);
    EXPECT_EQ(drive.rate, 29727.002f);
    EXPECT_EQ(drive.torque, 1321200.25f);
    const ItemStats reactor = computeItemStats(bays[2], 0);
    EXPECT_EQ(reactor.main, 660);
    EXPECT_EQ(reactor.capacityUnits, 10);
    const ItemStats capacitor = computeItemStats(bays[3], 0);
    EXPECT_EQ(capacitor.main, 180);
    EXPECT_EQ(capacitor.reactorLoad, 16);
    EXPECT_EQ(capacitor.rate, 6);
    const ItemStats shield = computeItemStats(bays[4], 0);
    EXPECT_EQ(shield.main, 120);
    EXPECT_EQ(shield.rate, 4);
    EXPECT_EQ(shield.drawPerPoint, 1.25f);
    const ItemStats sensor = computeItemStats(bays[5], 0);
    EXPECT_EQ(sensor.main, 12000);
    EXPECT_EQ(sensor.rate, 2);
    EXPECT_EQ(sensor.locks, 2);
    EXPECT_EQ(sensor.capacityUnits, 2);
    EXPECT_EQ(sensor.reactorLoad, 12);
}

TEST(ItemStats, UpgradeBonuses) {
    ItemRecord a;
    a.kind = 26;
    a.present = 1;
    // Parameters are read as pairs of bonus type and roll. Type 2 at roll 100 is worth 0.3 fire
    // speed, so the two modules together give 0.6.
    a.params = {2, 100, 7, 1, 9, 50, 0, 0};
    ItemRecord b = a;
    b.params = {2, 100, 1, 1, 3, 1, 0, 0};
    const std::array<ItemRecord, 3> slots = {a, b, ItemRecord{}};
    const UpgradeBonuses sum = sumUpgradeBonuses(slots);
    EXPECT_FLOAT_EQ(sum.fireSpeed, 0.6f);
    // This is a flag, not a sum: module a sets it, and it must survive being combined with the
    // others, including the empty third slot.
    EXPECT_TRUE(sum.emergencyWarp);
    EXPECT_FLOAT_EQ(sum.shields, 0.1f);
    EXPECT_FLOAT_EQ(sum.capacitor, 0.05f);
    EXPECT_EQ(sum.speed, 0);
    const UpgradeBonuses onlyWarp = upgradeModuleBonuses(a);
    EXPECT_FLOAT_EQ(onlyWarp.fireSpeed, 0.3f);
    EXPECT_TRUE(onlyWarp.emergencyWarp);
    // The same parameters under another kind count for nothing, because the kind is what makes
    // them bonus pairs.
    ItemRecord notUpgrade = a;
    notUpgrade.kind = 25;
    EXPECT_FALSE(upgradeModuleBonuses(notUpgrade).emergencyWarp);
}

// Many module effects start at quality 35. One step below, a helper returns the neutral value for
// its use: 1 for a multiplier, 0 for reflected damage. Kinds outside the load table, such as -1
// and 54, cost no load.
TEST(ItemStats, ModuleFormulas) {
    EXPECT_EQ(moduleReactorLoad(6, 35), 40);
    EXPECT_EQ(moduleReactorLoad(6, 100), 51);
    EXPECT_EQ(moduleReactorLoad(54, 100), 0);
    EXPECT_EQ(moduleReactorLoad(-1, 100), 0);
    EXPECT_EQ(miningLaserYieldPerCycle(0), 10);
    EXPECT_EQ(miningLaserYieldPerCycle(200), 50);
    EXPECT_EQ(stabilizerRechargeMultiplier(34), 1.0f);
    EXPECT_FLOAT_EQ(stabilizerRechargeMultiplier(35), 1.325f);
    EXPECT_EQ(reflectMultiplier(34), 0.0f);
    EXPECT_EQ(hitReductionFactor(34), 1.0f);
    EXPECT_FLOAT_EQ(hitReductionFactor(100), 0.75f);
    EXPECT_EQ(empCapacitorCost(46), 25);
    EXPECT_EQ(empRange(50), 800);
    EXPECT_EQ(empRange(31), 1000);
    EXPECT_EQ(capacityTuningFactor(2), 1.25f);
    EXPECT_EQ(tuningFactor(-1), 1.5f);
    EXPECT_EQ(capacitorRequirementForLevel(100), 20.0f);
    EXPECT_EQ(capacitorRequirementForLevel(35), 53.0f);

    ItemRecord jammer;
    jammer.kind = 49;
    jammer.present = 1;
    jammer.quality = 80;
    jammer.params = {100, 100, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(jammer.jammerBreakLockCount(), 5);
    EXPECT_EQ(jammer.jammerCooldownSeconds(), 60);
    EXPECT_EQ(jammer.jammerBlockSeconds(), 1);
    // Changing this one parameter drops the count from 5 to 1, so the locks broken follow
    // parameter 1; the cooldown follows parameter 0.
    jammer.params[1] = 1;
    EXPECT_EQ(jammer.jammerBreakLockCount(), 1);

    ItemRecord oracle;
    oracle.kind = 8;
    oracle.quality = 35;
    // No parameter is set, so the oracle is graded by its quality byte.
    EXPECT_EQ(oracle.extraTargetSlots(), 1);
    oracle.quality = 100;
    EXPECT_EQ(oracle.extraTargetSlots(), 3);
    EXPECT_FLOAT_EQ(oracle.lockTimeReduction(), 0.6f);

    ItemRecord fabricator;
    fabricator.kind = 13;
    fabricator.quality = 100;
    EXPECT_EQ(fabricator.activationCost(), 7);
    EXPECT_EQ(fabricator.cycleSeconds(), 4);
    fabricator.kind = 48;
    EXPECT_EQ(fabricator.activationCost(), 2);
    EXPECT_EQ(fabricator.cycleSeconds(), 2);
}

// Cooldowns normally follow from kind and quality. The jammer's depends on its own roll, so
// kindCooldownSeconds gives 0 for 49, and moduleCooldownSeconds looks through the slots for a
// jammer of the quality asked for. Quality 70 finds the one in slot 4, whose lowest roll means 120
// seconds; 71 finds none and gives 0.
TEST(ItemStats, Cooldowns) {
    EXPECT_FLOAT_EQ(kindCooldownSeconds(0, 100), 52);
    EXPECT_EQ(kindCooldownSeconds(1, 50), 120);
    EXPECT_EQ(kindCooldownSeconds(27, 100), 45);
    EXPECT_EQ(kindCooldownSeconds(28, 0), 60);
    EXPECT_EQ(kindCooldownSeconds(46, 100), 6);
    EXPECT_EQ(kindCooldownSeconds(50, 35), 5);
    EXPECT_EQ(kindCooldownSeconds(31, 100), 0.5f);
    EXPECT_EQ(kindCooldownSeconds(3, 100), 0);
    EXPECT_EQ(kindCooldownSeconds(49, 100), 0);

    ItemRecord jammer;
    jammer.kind = 49;
    jammer.present = 1;
    jammer.quality = 70;
    jammer.params = {1, 50, 50, 0, 0, 0, 0, 0};
    std::array<ItemRecord, 22> slots{};
    slots[4] = jammer;
    EXPECT_EQ(moduleCooldownSeconds(slots, 49, 70), 120);
    EXPECT_EQ(moduleCooldownSeconds(slots, 49, 71), 0);
    EXPECT_FLOAT_EQ(moduleCooldownSeconds(slots, 0, 100), 52);
}

TEST(ItemStats, GunAndMissileFormulasAtTheEnds) {
    // Pulse cannon at the lowest roll: (0 x 48 + 24) / 45.333336 x 3.
    EXPECT_FLOAT_EQ(gunDamage(16, 1), 24.0f / 45.333336f * 3.0f);
    // The top roll makes the first term 1 x 48 + 24 = 72, and the last factor is the kind's own:
    // 30 here against 3 for kind 16.
    EXPECT_FLOAT_EQ(gunDamage(40, 100), 72.0f / 45.333336f * 30.0f);
    EXPECT_FLOAT_EQ(gunVelocity(40, 1), 4500.0f);
    EXPECT_FLOAT_EQ(gunVelocity(16, 100), 1560.0f * 0.7f);
    EXPECT_FLOAT_EQ(gunRange(16, 1), 1650.0f);
    EXPECT_FLOAT_EQ(gunRange(44, 100), 1.3125f * 4000.0f * 1.55f);
    EXPECT_FLOAT_EQ(gunFireInterval(40, 100), 0.6875f * 5.0f);
    EXPECT_FLOAT_EQ(gunCapacitorPerShot(16, 100), 7.0f / 13.111111f);
    EXPECT_FLOAT_EQ(missileDamage(23, 100), 150.0f * 2.2f);
    EXPECT_FLOAT_EQ(missileSpeed(17, 1), 150.0f);
    EXPECT_FLOAT_EQ(missileRange(17, 100), 9000.0f);
    EXPECT_FLOAT_EQ(missileCycleSeconds(17, 100), 5.0f);
    EXPECT_FLOAT_EQ(missileCapacitorPerLaunch(17, 1), 10.0f);
    EXPECT_FLOAT_EQ(missileBlastValue(25, 100), 92.0f * 1.8f);
    EXPECT_FLOAT_EQ(missileGuidance(24, 1), 1.7f * 1.45f);
    // A kind without a profile gets multipliers of 1, which leave a formula's base figure
    // unchanged.
    const WeaponKindProfile plain = weaponKindProfile(99);
    EXPECT_EQ(plain.damage, 1);
    EXPECT_EQ(plain.blast, 1);
}

}  // namespace
}  // namespace halcyra
