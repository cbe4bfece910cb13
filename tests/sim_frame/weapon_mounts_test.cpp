/*
 * Fires the modules fitted to the pilot's ship and checks what comes out: gun shots, missiles,
 * slot cooldowns and capacitor use. Each test arms a ship, optionally sets the firing latch,
 * cooldown or overshoot, and calls fireFittedWeaponsLocally once. Expected values come from the
 * weapon stats of a ship record built from the same client. The firing latch matters most for the
 * setup, since guns that open together are staggered unless it is already set.
 */
#include "station/weapon_mounts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame_fixture.h"
#include "rules/fitting_rules.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/projectiles.h"
#include "station/active_ship_record.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

constexpr uint8_t kPulseGun = 16;
constexpr uint8_t kMissileRack = 17;

// A client whose ship carries the given weapons in its first slots; every slot must take them.
struct ArmedShip : FrameWorld {
    ArmedShip(int hullClass, std::initializer_list<uint8_t> kinds) {
        client.activeShipClass = static_cast<uint8_t>(hullClass);
        int slot = 0;
        for (uint8_t kind : kinds) {
            ModuleSlot& s = client.moduleSlots[static_cast<size_t>(slot)];
            s.kind = kind;
            s.quality = 60;
            s.present = 1;
            s.params = {50, 50, 50, 50, 50, 50, 50, 50};
            // A non-fatal check, because the fatal ASSERT macros return from the function and
            // cannot be used in a constructor.
            EXPECT_TRUE(slotAcceptsItemKind(hullClass, slot, kind)) << "slot " << slot;
            ++slot;
        }
        // Enough charge that the cost of several shots does not hold back a gun.
        client.entities[0].capacitor = 1000;
    }
    WeaponStats stats(size_t slot) {
        ShipRecord record;
        buildActiveShipRecord(&client, record);
        return weaponStats(record, record.fittedSlots[slot], computeModuleBonuses(record));
    }
    ZoneEntity& own() { return client.entities[0]; }
};

// A class with three hardpoints that take guns and launchers alike.
int hullWithHardpoints(int wanted) {
    for (int c = 1; c <= kHullClassCount; ++c) {
        bool all = shipClass(c).slotCount >= wanted;
        // Stops at the first slot that refuses either kind. A result of 0 means that no class
        // fits.
        for (int s = 0; s < wanted && all; ++s)
            all = slotAcceptsItemKind(c, s, kPulseGun) && slotAcceptsItemKind(c, s, kMissileRack);
        if (all) return c;
    }
    return 0;
}

TEST(FireFittedWeaponsLocally, NoWeaponLeavesTheBasicGunToFire) {
    FrameWorld w;
    // The slot names a gun but its present flag is 0, so it does not count as a weapon. The false
    // result tells the caller to use the basic gun.
    w.client.moduleSlots[0] = ModuleSlot{kPulseGun, 60, 0, 0};  // not present
    EXPECT_FALSE(fireFittedWeaponsLocally(&w.client, &w.client.entities[0]));
    EXPECT_TRUE(w.client.shots.empty());
}

TEST(FireFittedWeaponsLocally, MountsSitAcrossTheBowAndGunsFanOut) {
    const int hull = hullWithHardpoints(3);
    ASSERT_NE(hull, 0);
    ArmedShip a(hull, {kPulseGun, kPulseGun, kPulseGun});
    a.own().x = 100;
    a.own().vx = 40;
    a.client.gunsFiring = 1;  // already cycling: every gun that is ready fires
    ASSERT_TRUE(fireFittedWeaponsLocally(&a.client, &a.own()));
    ASSERT_EQ(a.client.shots.size(), 3u);
    const float forward = hull >= 9 && hull <= 19 ? 0.8f * shipClass(hull).drawSize : 38.0f;
    // Mounts sit 13 apart and centred on the ship's axis, so three give -13, 0 and 13.
    const float lateral[] = {-13, 0, 13};
    // The angles go by firing slot, not by position: the first gun fires straight, the next two 3
    // degrees (0.05235988 radians) to either side.
    const float spread[] = {0, 0.05235988f, -0.05235988f};
    const WeaponStats w = a.stats(0);
    for (size_t i = 0; i < 3; ++i) {
        const Shot& s = a.client.shots[i];
        EXPECT_NEAR(s.x, 100 + forward, 0.01f);
        EXPECT_NEAR(s.y, lateral[i], 0.01f);
        EXPECT_NEAR(s.vx, w.velocity * std::cos(spread[i]) + 40, 0.01f);
        EXPECT_NEAR(s.vy, w.velocity * std::sin(spread[i]), 0.01f);
        // A shot lives just long enough to cover the weapon's range, but at least 0.2 seconds.
        EXPECT_NEAR(s.life, std::max(w.range / w.velocity, 0.2f), 1e-4f);
        EXPECT_EQ(s.shooter, 0);
    }
    EXPECT_FLOAT_EQ(a.own().capacitor, 1000 - 3 * w.capacitorPerShot);
    EXPECT_EQ(a.client.muzzleFlashTimer, 0.05f);
}

TEST(FireFittedWeaponsLocally, GunsOpeningTogetherAreStaggered) {
    const int hull = hullWithHardpoints(3);
    ASSERT_NE(hull, 0);
    ArmedShip a(hull, {kPulseGun, kPulseGun, kPulseGun});
    const float interval = a.stats(0).interval;
    // The latch is clear here, so only slot 0 fires. The others wait one third and two thirds of
    // the interval, which spaces the three guns evenly over a cycle.
    ASSERT_TRUE(fireFittedWeaponsLocally(&a.client, &a.own()));
    EXPECT_EQ(a.client.shots.size(), 1u);
    EXPECT_EQ(a.client.gunsFiring, 1);
    EXPECT_EQ(a.client.firedThisFrame, 1);
    EXPECT_NEAR(a.client.slotCooldowns[0], interval, 1e-5f);
    EXPECT_NEAR(a.client.slotCooldowns[1], interval / 3, 1e-5f);
    EXPECT_NEAR(a.client.slotCooldowns[2], 2 * interval / 3, 1e-5f);
}

TEST(FireFittedWeaponsLocally, AGunOnCooldownKeepsItsPlaceInTheSpread) {
    const int hull = hullWithHardpoints(2);
    ASSERT_NE(hull, 0);
    ArmedShip a(hull, {kPulseGun, kPulseGun});
    a.client.gunsFiring = 1;  // already cycling: no new stagger
    // Only slot 1 can fire. It keeps its place at 13 / 2 = 6.5 and its 3 degree angle, so a gun's
    // aim does not jump when its neighbour is reloading.
    a.client.slotCooldowns[0] = 0.5f;
    ASSERT_TRUE(fireFittedWeaponsLocally(&a.client, &a.own()));
    ASSERT_EQ(a.client.shots.size(), 1u);
    const Shot& s = a.client.shots[0];
    EXPECT_NEAR(std::atan2(s.vy, s.vx), 0.05235988f, 1e-5f);
    EXPECT_NEAR(s.y, 6.5f, 0.01f);
}

TEST(FireFittedWeaponsLocally, LagFiresSeveralShotsInOneCall) {
    ArmedShip a(hullWithHardpoints(1), {kPulseGun});
    const float interval = a.stats(0).interval;
    a.client.gunsFiring = 1;
    // An overshoot of 2.5 intervals is time already owed. Shots use it up as 2.5, 1.5 and 0.5,
    // which makes three, and the last leaves half an interval of cooldown and no overshoot.
    a.client.slotOvershoot[0] = 2.5f * interval;
    fireFittedWeaponsLocally(&a.client, &a.own());
    EXPECT_EQ(a.client.shots.size(), 3u);
    EXPECT_NEAR(a.client.slotCooldowns[0], 0.5f * interval, 1e-5f);
    EXPECT_EQ(a.client.slotOvershoot[0], 0.0f);
    EXPECT_NEAR(a.client.kindCooldownMaxima[kPulseGun], 0.5f * interval, 1e-5f);
}

TEST(FireFittedWeaponsLocally, MissilesLaunchStraightWithoutTheShipsVelocity) {
    ArmedShip a(hullWithHardpoints(1), {kMissileRack});
    // A sideways speed and a turned ship make the difference visible: with the ship's velocity
    // added, vx would be 80 higher.
    a.own().vx = 80;
    a.own().angle = 1.0f;
    ASSERT_TRUE(fireFittedWeaponsLocally(&a.client, &a.own()));
    ASSERT_EQ(a.client.projectiles.size(), 1u);
    EXPECT_TRUE(a.client.shots.empty());
    const Projectile& p = a.client.projectiles[0];
    const WeaponStats w = a.stats(0);
    EXPECT_NEAR(p.vx, w.velocity * std::cos(1.0f), 0.01f);
    EXPECT_NEAR(p.vy, w.velocity * std::sin(1.0f), 0.01f);
    EXPECT_EQ(p.heading, 1.0f);
    EXPECT_EQ(p.straightDistance, 300.0f);
    EXPECT_EQ(p.turnRate, w.guidance);
    EXPECT_EQ(p.speed, w.velocity);
}

TEST(FireFittedWeaponsLocally, AShipInsideRockFiresNothingAndSpendsNothing) {
    ArmedShip a(hullWithHardpoints(1), {kPulseGun});
    a.client.terrainTiles.push_back(TerrainTile{-60, -60, 1, 1, 120, {1}});
    a.client.phaseCloakLevel = 1;
    // The result is still true, because a weapon is fitted even though it cannot fire, so the
    // basic gun is not called on instead. The charge and the cloak level stay untouched, as no
    // shot left the ship.
    EXPECT_TRUE(fireFittedWeaponsLocally(&a.client, &a.own()));
    EXPECT_TRUE(a.client.shots.empty());
    EXPECT_EQ(a.own().capacitor, 1000.0f);
    EXPECT_EQ(a.client.phaseCloakLevel, 1.0f);
}

}  // namespace
}  // namespace halcyra
