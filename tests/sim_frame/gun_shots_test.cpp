/*
 * Sends shots at raiders, obstacles, walls and the own ship and checks what stepGunShots makes of
 * them. A case fills entity slots through FrameWorld, pushes shots straight onto client.shots and
 * steps; slot 0 is the own ship, and a shot's shooter is such a slot number. A shot that hits
 * keeps its place in the list with life 0, so it can still be read by index after the step. Taking
 * spent shots out is left to removeSpentShots or a whole simulateFrame.
 */
#include "sim/combat/gun_shots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame_fixture.h"
#include "sim/simulation.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

// Full life is given so that a hit, not age, ends a shot within the short steps here; kind 0 is
// plain damage.
Shot shotAt(float x, float y, float vx, float vy, float damage, int32_t shooter,
            int32_t damageKind = 0) {
    Shot s;
    s.x = x;
    s.y = y;
    s.vx = vx;
    s.vy = vy;
    s.life = kShotLife;
    s.shooter = shooter;
    s.damage = damage;
    s.damageKind = damageKind;
    return s;
}

// Some kinds send a share of the damage past the shields, and what the shields cannot absorb
// spills into the hull. Kind 1 with 100 damage on 50 shields: 35 go straight to the hull, the
// other 65 use up the shields and spill 15, so 150 hull ends at 100. Kind 2 hits the shields with
// 135, leaving 65 of 200.
TEST(GunShotHits, DamageByKindAgainstShieldsAndHull) {
    struct Case {
        const char* name;
        int32_t damageKind;
        float shields;
        float shieldsAfter;
        float hullAfter;
    };
    // 100 damage against 150 hull.
    const Case cases[] = {
        {"plain into shields", 0, 50, 0, 100},
        {"plain into the hull", 0, 0, 0, 50},
        {"kind 1 bypasses 35%", 1, 50, 0, 100},
        {"kind 2 deals 35% more to shields", 2, 200, 65, 150},
        {"kind 2 against the bare hull is plain", 2, 0, 0, 50},
        {"kind 3 bypasses 60%", 3, 100, 60, 90},
        {"kind 4 bypasses 20%", 4, 100, 20, 130},
        {"kinds above 4 bypass 20%", 9, 100, 20, 130},
        {"unknown kinds bypass nothing", -1, 100, 0, 150},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FrameWorld w;
        ZoneEntity& target = w.raider(5, 300, 0);
        target.shields = k.shields;
        target.hull = 150;
        // At 300 per second for 0.02 s the shot flies from 298 to 304, over the raider's centre at
        // 300, so one step is enough.
        w.client.shots.push_back(shotAt(298, 0, 300, 0, 100, 0, k.damageKind));
        stepGunShots(&w.client, 0.02f);
        EXPECT_FLOAT_EQ(target.shields, k.shieldsAfter);
        EXPECT_FLOAT_EQ(target.hull, k.hullAfter);
        // The flash depends on shields being up before the hit, even if the hit breaks them; a
        // bare hull gives none.
        EXPECT_EQ(target.shieldFlash, k.shields > 0 ? 0.42f : 0.0f);
        EXPECT_EQ(target.hitTimer, 2.0f);
        ASSERT_EQ(w.client.shots.size(), 1u);
        EXPECT_EQ(w.client.shots[0].life, 0.0f);
    }
}

TEST(GunShotHits, ReactiveArmorAndLeechChangeTheOwnShipsHits) {
    FrameWorld w;
    GameClient& c = w.client;
    c.moduleSlots[1] = ModuleSlot{10, 100, 0, 1};  // reactive armor at full quality: x 0.4
    c.moduleSlots[2] = ModuleSlot{11, 60, 0, 1};   // capacitor leech
    ZoneEntity& own = c.entities[0];
    own.shields = 0;
    own.capacitor = 50;
    w.raider(4, 600, 0);
    c.shots.push_back(shotAt(-4, 0, 300, 0, 50, 4));
    c.shots.push_back(shotAt(598, 0, 300, 0, 10, 0));
    stepGunShots(&c, 0.02f);
    // 50 damage times 0.4 leaves 20. The capacitor below ends at 57, the last 5 being the leech
    // slot's 60 divided by 12.
    EXPECT_FLOAT_EQ(own.hull, 80.0f);
    EXPECT_FLOAT_EQ(own.capacitor, 50 + 2 + 60.0f / 12.0f);
}

TEST(GunShotHits, NeverTheShooterButOtherMachinePilots) {
    FrameWorld w;
    ZoneEntity& shooter = w.raider(3, 100, 0);
    ZoneEntity& other = w.raider(4, 130, 0);
    other.shields = 0;
    // Starts on its shooter's own centre and covers 12 a step, 48 in four, so it leaves raider 3
    // unharmed and passes raider 4 at 130.
    w.client.shots.push_back(shotAt(100, 0, 600, 0, 10, 3));
    for (int i = 0; i < 4; ++i)
        stepGunShots(&w.client, 0.02f);
    EXPECT_EQ(shooter.hull, 100.0f);
    EXPECT_EQ(shooter.shields, 100.0f);
    EXPECT_FLOAT_EQ(other.hull, 90.0f);
    EXPECT_EQ(w.client.killCount, 0);
}

TEST(GunShotHits, KillsCountOnlyForTheOwnShipsShots) {
    struct Case {
        int32_t shooter;
        int kills;
    };
    for (const Case& k : {Case{0, 1}, Case{7, 0}}) {
        FrameWorld w;
        if (k.shooter != 0) w.raider(static_cast<size_t>(k.shooter), -900, 0);
        ZoneEntity& target = w.raider(5, 300, 0);
        target.shields = 0;
        target.hull = 5;
        w.client.shots.push_back(shotAt(298, 0, 300, 0, 10, k.shooter));
        stepGunShots(&w.client, 0.02f);
        EXPECT_EQ(target.alive, 0);
        EXPECT_EQ(w.client.killCount, k.kills);
    }
}

TEST(GunShotHits, AcrossTheWrapHitAndMiss) {
    struct Case {
        const char* name;
        float targetY;
        bool hit;
    };
    for (const Case& k : {Case{"hit over the seam", 0, true}, Case{"miss beside it", 200, false}}) {
        SCOPED_TRACE(k.name);
        FrameWorld w;
        ZoneEntity& target = w.raider(5, 2595, k.targetY);
        // Flying 30 to the left from -2590 gives -2620, which wraps to 2580. On the way over the
        // seam the shot passes 2595, where the target sits in the first case.
        w.client.shots.push_back(shotAt(-2590, 0, -600, 0, 30, 0));
        stepGunShots(&w.client, 0.05f);
        EXPECT_EQ(target.shields < 100.0f, k.hit);
        const Shot& s = w.client.shots[0];
        if (!k.hit) {
            EXPECT_NEAR(s.x, 2580.0f, 0.01f);  // wrapped to the far side, still flying
            EXPECT_GT(s.life, 0.0f);
        }
    }
}

TEST(GunShots, EmpRingSwallowsAShotInItsPath) {
    FrameWorld w;
    ZoneEntity& target = w.raider(5, 80, 0);
    w.client.empPulseRings.push_back(EmpPulseRing{0, 0, 0.1f, 200});  // edge at 40, 400 Rz/s
    // While the ring's edge sweeps from 40 to 80, the shot flies from 45 to 75, so the edge
    // overtakes it short of the raider's centre.
    w.client.shots.push_back(shotAt(45, 0, 300, 0, 30, 0));
    stepGunShots(&w.client, 0.1f);
    EXPECT_EQ(w.client.shots[0].life, 0.0f);
    EXPECT_EQ(target.shields, 100.0f);
}

TEST(GunShots, TerrainReversesTheBlockedComponentAndLifeRunsOn) {
    FrameWorld w;
    GameClient& c = w.client;
    c.terrainTiles.push_back(TerrainTile{60, -600, 1, 10, 120, std::vector<uint8_t>(10, 1)});
    // Without the wall the step would carry it to x 65, past the wall's face at 60.
    c.shots.push_back(shotAt(50, 0, 300, 80, 5, 0));
    stepGunShots(&c, 0.05f);
    const Shot& s = c.shots[0];
    EXPECT_EQ(s.vx, -300.0f);  // the wall runs along y: only x turns back
    EXPECT_EQ(s.vy, 80.0f);
    EXPECT_LT(s.x, 60.0f);
    EXPECT_NEAR(s.life, kShotLife - 0.05f, 1e-5f);
    EXPECT_FALSE(c.debris.empty());
}

TEST(GunShots, SpentShotsStayUnmovedUntilTheFrameRemovesThem) {
    FrameWorld w;
    GameClient& c = w.client;
    Shot spent = shotAt(500, 0, 300, 0, 1, 0);
    spent.life = 0;
    Shot ending = shotAt(0, 500, 300, 0, 1, 0);
    ending.life = 0.01f;
    Shot flying = shotAt(0, -500, 300, 0, 1, 0);
    c.shots = {spent, ending, flying};
    stepGunShots(&c, 0.02f);
    EXPECT_EQ(c.shots[0].x, 500.0f);
    EXPECT_NEAR(c.shots[1].x, 3.0f, 1e-3f);  // flew only its remaining life
    EXPECT_LE(c.shots[1].life, 0.0f);
    removeSpentShots(&c);
    ASSERT_EQ(c.shots.size(), 1u);
    EXPECT_EQ(c.shots[0].y, -500.0f);

    // The whole frame does the same at its end.
    c.shots[0].life = 0.001f;
    simulateFrame(&c, 0.02f);
    EXPECT_TRUE(c.shots.empty());
}

TEST(GunShots, ObstaclesTakeTheHitAndBreak) {
    FrameWorld w;
    GameClient& c = w.client;
    WorldObstacle rock;
    rock.x = 200;
    rock.radius = 30;
    rock.hitPoints = 15;
    rock.active = 1;
    c.obstacles.push_back(rock);
    c.moduleSlots[0] = ModuleSlot{9, 50, 0, 1};  // the resonator: own shots x 1.75
    c.shots.push_back(shotAt(160, 0, 600, 0, 8, 0));
    // The first shot is inside the rock's edge at 170 after one step, this one after two. The
    // resonator turns 8 damage into 14, so 15 hit points go to 1 and then to -13, which is not
    // clamped to 0.
    c.shots.push_back(shotAt(150, 0, 600, 0, 8, 0));
    for (int i = 0; i < 3; ++i)
        stepGunShots(&c, 0.02f);
    EXPECT_EQ(c.shots[0].life, 0.0f);
    EXPECT_EQ(c.obstacles[0].active, 0);
    EXPECT_FLOAT_EQ(c.obstacles[0].hitPoints, 15 - 2 * 8 * 1.75f);
}

TEST(GunShots, EmergencyWarpMovesTheOwnShipWhenItsShieldsBreak) {
    FrameWorld w;
    GameClient& c = w.client;
    ModuleSlot augment{26, 60, 0, 1};
    augment.params[0] = 7;
    c.moduleSlots[0] = augment;
    ZoneEntity& own = c.entities[0];
    own.x = 2000;
    own.y = 2000;
    own.vx = 40;
    own.shields = 10;
    w.raider(3, 1500, 2000);
    c.shots.push_back(shotAt(1960, 2000, 600, 0, 20, 3));
    stepGunShots(&c, 0.02f);
    // 20 damage against 10 shields breaks them. Where the ship lands is not pinned, only that x
    // changed and that it stopped.
    EXPECT_LE(own.shields, 0.0f);
    EXPECT_NE(own.x, 2000.0f);
    EXPECT_EQ(own.vx, 0.0f);
    EXPECT_EQ(c.noticeText, "EMERGENCY WARP ACTIVATED");
}

// A point is near if it lies within r of a segment or of the shot's own position: (-1002, -1000)
// is near with no segment around. Measured across the seam the second segment is 2 long, so
// (-2600, 52) is 2 away from it while (0, 52) is far off.
TEST(ShotPassesNear, SegmentsAndTheShotsPosition) {
    ShotPath path;
    path.segments[0] = ShotSegment{{0, 0}, {10, 0}};
    path.segments[1] = ShotSegment{{2599, 50}, {-2599, 50}};  // over the seam
    path.segments[2] = ShotSegment{{400, 400}, {400, 400}};   // no length: its start
    path.count = 3;
    Shot s;
    s.x = -1000;
    s.y = -1000;
    struct Case {
        WorldPoint point;
        float r;
        bool near;
    };
    const Case cases[] = {
        {{5, 3}, 4, true},          {{5, 5}, 4, false},    {{-2600, 52}, 3, true},
        {{0, 52}, 3, false},        {{402, 400}, 3, true}, {{-1002, -1000}, 3, true},
        {{-1010, -1000}, 3, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(shotPassesNear(path, s, k.point, k.r), k.near) << k.point.x << ", " << k.point.y;
}

}  // namespace
}  // namespace halcyra
