// A running fight: machine pilots firing, the own ship's fitted guns and launchers, mines and
// every hit's effects, all through whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "frame_fixture.h"
#include "rules/fitting_rules.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/projectiles.h"
#include "sim/combat/weapon_fire.h"
#include "sim/simulation.h"
#include "sim/zones/local_zone.h"
#include "station/weapon_mounts.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

// Extends the empty FrameWorld to a fight that keeps going: 18 raiders surround an armed own ship,
// and frame() advances it by one step. The constructor only sets the scene, so a test can still
// seed the generator before the first frame.
struct Fight : FrameWorld {
    Fight() {
        GameClient& c = client;
        // The own ship: whatever weapons its hardpoints take.
        const uint8_t kinds[] = {16, 17, 40};
        for (size_t slot = 0; slot < 3; ++slot) {
            // The first kind the slot accepts wins, so the order of the list is a preference. A
            // slot that accepts none of them keeps its default.
            for (uint8_t kind : kinds) {
                if (!slotAcceptsItemKind(c.activeShipClass, static_cast<int>(slot), kind)) continue;
                c.moduleSlots[slot] = ModuleSlot{kind, 70, 0, 1};
                c.moduleSlots[slot].params = {50, 50, 50, 50, 50, 50, 50, 50};
                break;
            }
        }
        // Machine pilots in a ring around it, too tough to fall, too weak to kill it.
        for (size_t slot = 1; slot <= 18; ++slot) {
            // 0.349 rad is about 20 degrees, so 18 raiders close the circle. Adding half a turn to
            // the angle points each of them at the centre.
            const float a = static_cast<float>(slot) * 0.349f;
            ZoneEntity& r = raider(slot, 260 * std::cos(a), 260 * std::sin(a));
            r.angle = a + 3.14159f;
            r.hull = 1e9f;
            r.maxHull = 1e9f;
            r.firepower = 0.001f;
            r.powerUpKind = static_cast<uint32_t>(slot % 3);
            r.powerUpTime = 1e9f;
        }
    }
    // The simulation runs first and the shots are fired after it, so new shots first move in the
    // next frame. Hull and capacitor are refilled before the own weapons fire, so neither damage
    // nor lack of energy builds up over a long run. The turn of 0.05 rad sweeps the guns round in
    // about 126 frames.
    void frame() {
        GameClient& c = client;
        simulateFrame(&c, 1.0f / 60);
        for (size_t slot = 1; slot <= 18; ++slot)
            fireShipWeapon(&c, c.entities[slot]);
        c.entities[0].hull = 100;
        c.entities[0].capacitor = 1000;
        fireFittedWeaponsLocally(&c, &c.entities[0]);
        c.entities[0].angle += 0.05f;
        // Adds at most one mine per frame, so that mines used up in the fight are replaced and the
        // number added here stays bounded.
        if (c.homingMissiles.size() < 8) {
            HomingMissile m;
            m.x = 0;
            m.y = 100;
            m.life = kMineLife;
            m.hitPoints = kMineHitPoints;
            m.damage = 1;
            appendHomingMissile(&c, m);
        }
    }
};

// The first 600 frames, 10 s of fighting, let the buffers grow to the size they need. The next 300
// must then run without a single heap allocation.
TEST(CombatFrame, AWarmFightAllocatesNothing) {
    Fight f;
    for (int i = 0; i < 600; ++i)
        f.frame();
    // Guards against a quiet fight, in which the allocation count would prove nothing.
    ASSERT_FALSE(f.client.shots.empty());
    const int64_t before = testing::heapAllocations();
    for (int i = 0; i < 300; ++i)
        f.frame();
    EXPECT_EQ(testing::heapAllocations(), before);
    EXPECT_LE(f.client.shots.size(), kShotLimit);
    EXPECT_LE(f.client.projectiles.size(), kProjectileLimit);
}

TEST(CombatFrame, TheSameSeedFliesTheSameFight) {
    // Two fights from one seed, the own ship firing its mounts from the frame: every ship, shot
    // and mine must come out with the same bits.
    auto a = std::make_unique<Fight>();
    auto b = std::make_unique<Fight>();
    for (Fight* f : {a.get(), b.get()}) {
        f->client.rng.seed(7);
        f->client.ownFireCommand = 1;
    }
    // The two fights take turns, so state shared between clients, such as a common random
    // generator, would pull them apart and show up below.
    for (int i = 0; i < 240; ++i) {
        a->frame();
        b->frame();
    }
    const GameClient& x = a->client;
    const GameClient& y = b->client;
    ASSERT_FALSE(x.shots.empty());
    // Equal counts must be asserted before the loops, which use the indices of one fight to read
    // the other.
    ASSERT_EQ(x.shots.size(), y.shots.size());
    ASSERT_EQ(x.homingMissiles.size(), y.homingMissiles.size());
    ASSERT_EQ(x.projectiles.size(), y.projectiles.size());
    // Compares bits instead of values: 0 and -0 count as different, and a NaN equals the same NaN,
    // neither of which holds for ==.
    const auto same = [](float p, float q) { return std::memcmp(&p, &q, sizeof p) == 0; };
    for (size_t i = 0; i < x.shots.size(); ++i) {
        const Shot& p = x.shots[i];
        const Shot& q = y.shots[i];
        EXPECT_TRUE(same(p.x, q.x) && same(p.y, q.y) && same(p.vx, q.vx) && same(p.vy, q.vy) &&
                    same(p.life, q.life) && same(p.damage, q.damage) && p.shooter == q.shooter)
            << "shot " << i;
    }
    for (size_t i = 0; i < x.homingMissiles.size(); ++i) {
        const HomingMissile& p = x.homingMissiles[i];
        const HomingMissile& q = y.homingMissiles[i];
        EXPECT_TRUE(same(p.x, q.x) && same(p.y, q.y) && same(p.hitPoints, q.hitPoints) &&
                    p.target == q.target && p.state == q.state)
            << "mine " << i;
    }
    for (size_t i = 0; i < x.entities.size(); ++i) {
        const ZoneEntity& p = x.entities[i];
        const ZoneEntity& q = y.entities[i];
        EXPECT_TRUE(same(p.x, q.x) && same(p.y, q.y) && same(p.vx, q.vx) && same(p.vy, q.vy) &&
                    same(p.hull, q.hull) && same(p.shields, q.shields))
            << "slot " << i;
    }
}

// The lists are asserted to be filled before the zone change, since finding them empty afterwards
// would otherwise say nothing.
TEST(CombatFrame, EnteringAZoneDropsEverythingInFlight) {
    Fight f;
    for (int i = 0; i < 60; ++i)
        f.frame();
    GameClient& c = f.client;
    ASSERT_FALSE(c.shots.empty());
    ASSERT_FALSE(c.homingMissiles.empty());
    // Gives the client a zone record to activate; a default one is enough for the call to succeed.
    c.zones.push_back(ZoneRecord{});
    ASSERT_TRUE(activateLocalZone(&c, 0));
    EXPECT_TRUE(c.shots.empty());
    EXPECT_TRUE(c.projectiles.empty());
    EXPECT_TRUE(c.homingMissiles.empty());
}

}  // namespace
}  // namespace halcyra
