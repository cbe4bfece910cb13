/*
 * Steps projectiles and homing mines through a small fixture world and checks their flight, hits,
 * blasts and list upkeep. Each test pushes hand-built records into the client's lists, calls
 * updateProjectiles or updateMissiles with a chosen dt, and reads the same lists and ships back.
 * Whatever a step should react to, be it a ship, rock, shot or ring, is placed before that call.
 */
#include "sim/combat/projectiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame_fixture.h"
#include "sim/combat/gun_shots.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

// vx and vy stay at their defaults here, because the first update sets the velocity from the
// heading and the default speed.
Projectile missileAt(float x, float y, float heading, float straight, float turnRate) {
    Projectile p;
    p.x = x;
    p.y = y;
    p.heading = heading;
    p.life = 5;
    p.damage = 60;
    p.straightDistance = straight;
    p.turnRate = turnRate;
    return p;
}

TEST(UpdateProjectiles, FliesStraightAtTheDefaultSpeedThenSeeksWithinItsTurnRate) {
    FrameWorld w;
    GameClient& c = w.client;
    c.projectiles.push_back(missileAt(0, 0, 0, 300, 1.0f));
    updateProjectiles(&c, 0.1f);
    Projectile& p = c.projectiles[0];
    EXPECT_NEAR(p.x, 37.96f, 1e-3f);
    EXPECT_NEAR(p.vx, kDefaultProjectileSpeed, 1e-3f);
    EXPECT_NEAR(p.straightDistance, 300 - 37.96f, 1e-3f);

    // No ship and no rock: a seeking projectile keeps its heading.
    p.straightDistance = 0;
    updateProjectiles(&c, 0.1f);
    EXPECT_EQ(p.heading, 0.0f);

    // A ship well off to the side: the heading turns by turn rate x dt at most.
    w.raider(6, 80, 1500);
    // The raider lies almost a right angle off the course, so the limit of 1 rad/s x 0.1 s decides
    // the turn.
    updateProjectiles(&c, 0.1f);
    EXPECT_NEAR(p.heading, 0.1f, 1e-6f);
}

TEST(UpdateProjectiles, HitsShieldsThenHullWithABlast) {
    FrameWorld w;
    GameClient& c = w.client;
    ZoneEntity& target = w.raider(6, 60, 0);
    target.shields = 20;
    c.projectiles.push_back(missileAt(0, 0, 0, 300, 1.0f));
    updateProjectiles(&c, 0.1f);
    EXPECT_EQ(target.shields, 0.0f);
    // Shields take 20 of the 60 points and the other 40 reach the hull: 100 - 40 = 60.
    EXPECT_FLOAT_EQ(target.hull, 60.0f);
    EXPECT_EQ(target.hitTimer, 2.0f);
    EXPECT_EQ(target.shieldFlash, 0.42f);
    EXPECT_TRUE(c.projectiles.empty());
    ASSERT_EQ(c.blastRings.size(), 1u);
    EXPECT_EQ(c.blastRings[0].endRadius, 72.0f);
    ASSERT_EQ(c.explosionFlashes.size(), 1u);
    EXPECT_EQ(c.sparks.size(), 42u);
}

TEST(UpdateProjectiles, AKillCountsAndTheOwnShipIsNeverHit) {
    FrameWorld w;
    GameClient& c = w.client;
    ZoneEntity& target = w.raider(6, 30, 0);
    target.shields = 0;
    target.hull = 30;
    c.projectiles.push_back(missileAt(-30, 0, 0, 300, 1.0f));  // starts over the own ship
    // The flight from x = -30 to 7.96 crosses the own ship at the origin and ends 22 Rz from the
    // raider, whose 30 hull points are less than the 60 damage.
    updateProjectiles(&c, 0.1f);
    EXPECT_EQ(c.entities[0].shields, 100.0f);
    EXPECT_EQ(target.alive, 0);
    EXPECT_EQ(c.killCount, 1);
}

TEST(UpdateProjectiles, EmpRingRemovesItWithoutABlast) {
    FrameWorld w;
    GameClient& c = w.client;
    c.empPulseRings.push_back(EmpPulseRing{0, 0, 0.1f, 200});
    c.projectiles.push_back(missileAt(41, 0, 0, 300, 1.0f));  // the edge catches it at 0.05 s
    updateProjectiles(&c, 0.1f);
    EXPECT_TRUE(c.projectiles.empty());
    EXPECT_TRUE(c.blastRings.empty());
}

TEST(UpdateProjectiles, ListIsBoundedAndCompactedInOrder) {
    FrameWorld w;
    GameClient& c = w.client;
    Projectile p = missileAt(0, 1000, 0, 300, 0);
    for (size_t i = 0; i < kProjectileLimit; ++i) {
        // Even entries run out of life within the 0.1 s step. Damage holds the original index, so
        // survivors read 1, 3, 5 and so on if order is kept.
        p.life = (i % 2 == 0) ? 0.05f : 5.0f;
        p.damage = static_cast<float>(i);
        ASSERT_TRUE(appendProjectile(&c, p));
    }
    EXPECT_FALSE(appendProjectile(&c, p));
    const Projectile* storage = c.projectiles.data();
    updateProjectiles(&c, 0.1f);
    ASSERT_EQ(c.projectiles.size(), kProjectileLimit / 2);
    // The unchanged pointer shows that survivors move down inside the same buffer.
    EXPECT_EQ(c.projectiles.data(), storage);
    for (size_t i = 0; i < c.projectiles.size(); ++i)
        EXPECT_EQ(c.projectiles[i].damage, static_cast<float>(2 * i + 1));
}

HomingMissile mineAt(float x, float y) {
    HomingMissile m;
    m.x = x;
    m.y = y;
    m.life = kMineLife;
    m.hitPoints = kMineHitPoints;
    m.damage = 40;
    m.level = 35;
    return m;
}

TEST(UpdateMissiles, LocksSticksAndDetonatesThreeSecondsAfterTheLock) {
    FrameWorld w;
    GameClient& c = w.client;
    ZoneEntity& target = w.raider(6, 45, 0);
    c.homingMissiles.push_back(mineAt(0, 0));
    updateMissiles(&c, 0.1f);
    HomingMissile& m = c.homingMissiles[0];
    EXPECT_EQ(m.target, 6);
    EXPECT_EQ(m.state, MineStuck);  // 45 Rz: within the sticking distance at once
    // The step that locks already counts against the 3 s fuse.
    EXPECT_NEAR(m.triggerTimer, 2.9f, 1e-5f);
    target.x = 300;
    updateMissiles(&c, 0.1f);
    EXPECT_NEAR(m.x, 255.0f, 1e-3f);  // rides along at its offset
    // 2.8 s remain here; 27 steps leave about 0.1 s, which the 0.15 s step runs past.
    for (int i = 0; i < 27; ++i)
        updateMissiles(&c, 0.1f);
    ASSERT_EQ(c.homingMissiles.size(), 1u);  // 0.1 s left
    updateMissiles(&c, 0.15f);
    EXPECT_TRUE(c.homingMissiles.empty());
    EXPECT_EQ(target.shields, 60.0f);  // shields hold the blast; the hull takes nothing
    EXPECT_EQ(target.hull, 100.0f);
    EXPECT_EQ(c.entities[0].shields, 100.0f);  // the own ship nearby is spared
}

TEST(UpdateMissiles, NeverLocksOntoTheOwnShipAndDropsABlockedLock) {
    FrameWorld w;
    GameClient& c = w.client;
    c.homingMissiles.push_back(mineAt(100, 0));
    updateMissiles(&c, 0.1f);
    EXPECT_EQ(c.homingMissiles[0].state, MineSeeking);

    w.raider(6, 100, 250);
    updateMissiles(&c, 0.1f);
    HomingMissile& m = c.homingMissiles[0];
    ASSERT_EQ(m.state, MineLocked);
    EXPECT_GT(m.vy, 0.0f);
    WorldObstacle rock;
    rock.x = 100;
    rock.y = 130;
    rock.radius = 40;
    rock.active = 1;
    c.obstacles.push_back(rock);
    const float vy = m.vy;
    // The rock covers y = 90 to 170, between the mine and the raider at y = 250. Losing the lock
    // clears target and fuse and keeps a quarter of the speed, then drag of 0.995 per 1/60 s
    // applies 6 times in 0.1 s.
    updateMissiles(&c, 0.1f);
    EXPECT_EQ(m.state, MineSeeking);
    EXPECT_EQ(m.target, -1);
    EXPECT_EQ(m.triggerTimer, 0.0f);
    EXPECT_NEAR(m.vy, vy * 0.25f * std::pow(0.995f, 6.0f), 1e-3f);
}

TEST(UpdateMissiles, OtherShipsShotsShootItDown) {
    FrameWorld w;
    GameClient& c = w.client;
    c.homingMissiles.push_back(mineAt(0, 500));
    Shot s;
    s.x = 5;
    s.y = 500;
    s.life = 1;
    s.damage = 12;
    c.shots.push_back(s);  // the own ship's: passes through
    s.shooter = 4;
    c.shots.push_back(s);
    c.shots.push_back(s);
    updateMissiles(&c, 0.01f);
    EXPECT_EQ(c.shots[0].life, 1.0f);
    EXPECT_EQ(c.shots[1].life, 0.0f);
    // One shot is spent per step even with two in reach: 20 - 12 = 8, and the next 12 finishes the
    // mine.
    EXPECT_EQ(c.homingMissiles[0].hitPoints, 8.0f);
    updateMissiles(&c, 0.01f);
    EXPECT_TRUE(c.homingMissiles.empty());
}

TEST(UpdateMissiles, TheFirstShotInListOrderTakesTheMineAcrossTheSeamToo) {
    // The open zone wraps at x = +-2600: a shot just across the seam is 15 Rz away.
    struct Case {
        const char* name;
        std::vector<WorldPoint> shots;
        int taken;  // index of the shot spent, -1 none
    };
    const Case cases[] = {
        {"across the seam before a nearer one", {{2615, 0}, {-2590, 0}, {2596, 3}}, 1},
        {"only the nearer one in reach", {{2595, 16}, {2596, 3}, {-2590, 0}}, 1},
        {"nothing within reach", {{2595, 16.5f}, {-2589, 0}, {2595, -400}}, -1},
    };
    // The reach lies between 15 and 16 Rz: -2590 wraps to 2610, 15 from the mine at 2595, and
    // counts; -2589 is 16 away and does not. In the first case index 2 is only 3.2 Rz away, yet
    // index 1 is taken because list order decides, not distance.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FrameWorld w;
        GameClient& c = w.client;
        c.homingMissiles.push_back(mineAt(2595, 0));
        for (const WorldPoint p : k.shots) {
            Shot s;
            s.x = p.x;
            s.y = p.y;
            s.life = 1;
            s.damage = 1;
            s.shooter = 4;
            c.shots.push_back(s);
        }
        // A zero step keeps the tabled distances exact.
        updateMissiles(&c, 0.0f);
        for (size_t i = 0; i < c.shots.size(); ++i)
            EXPECT_EQ(c.shots[i].life, static_cast<int>(i) == k.taken ? 0.0f : 1.0f) << i;
    }
}

TEST(UpdateMissiles, OnlineOutsideTheWreckageFieldTheListEmpties) {
    FrameWorld w;
    GameClient& c = w.client;
    c.networkStarted = 1;
    c.homingMissiles.push_back(mineAt(0, 0));
    c.inAlienWreckageField = 1;
    // Online, the client keeps mines only inside the wreckage field; once outside, the next update
    // drops those still in the list.
    updateMissiles(&c, 0.1f);
    EXPECT_EQ(c.homingMissiles.size(), 1u);
    c.inAlienWreckageField = 0;
    updateMissiles(&c, 0.1f);
    EXPECT_TRUE(c.homingMissiles.empty());
}

}  // namespace
}  // namespace halcyra
