// The results of a full fight, pinned: a generated zone with every combat list at its cap,
// flown for hundreds of frames and hashed after each. Any change to how shots, projectiles,
// mines, terrain contact or their effects are computed that moves one bit or one random draw
// shows here.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "full_fight.h"
#include "sim/combat/effects.h"
#include "sim/simulation.h"

namespace halcyra {
namespace {

struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void word(uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= (v >> (8 * k)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
    void f(float v) { word(std::bit_cast<uint32_t>(v)); }
    void i(int64_t v) { word(static_cast<uint32_t>(v)); }
};

void hashFrame(Fnv& h, const GameClient& c) {
    for (const ZoneEntity& e : c.entities) {
        for (float v : {e.x, e.y, e.vx, e.vy, e.angle, e.shields, e.hull, e.capacitor, e.hitTimer,
                        e.shieldFlash, e.weaponCooldown})
            h.f(v);
        h.i(e.alive);
    }
    h.i(static_cast<int64_t>(c.shots.size()));
    for (const Shot& s : c.shots) {
        for (float v : {s.x, s.y, s.vx, s.vy, s.life})
            h.f(v);
        h.i(s.shooter);
    }
    h.i(static_cast<int64_t>(c.projectiles.size()));
    for (const Projectile& p : c.projectiles)
        for (float v : {p.x, p.y, p.vx, p.vy, p.heading, p.life, p.straightDistance})
            h.f(v);
    h.i(static_cast<int64_t>(c.homingMissiles.size()));
    for (const HomingMissile& m : c.homingMissiles) {
        for (float v : {m.x, m.y, m.vx, m.vy, m.life, m.hitPoints, m.triggerTimer})
            h.f(v);
        h.i(m.target);
        h.i(m.state);
    }
    for (const WorldObstacle& o : c.obstacles) {
        for (float v : {o.x, o.y, o.angle, o.hitPoints})
            h.f(v);
        h.i(o.active);
    }
    for (size_t n : {c.sparks.size(), c.debris.size(), c.blastRings.size(),
                     c.explosionFlashes.size(), c.flickerSparks.size()})
        h.i(static_cast<int64_t>(n));
    for (const DebrisPiece& d : c.debris)
        for (float v : {d.x, d.y, d.vx, d.vy, d.life})
            h.f(v);
    for (const Spark& s : c.sparks)
        for (float v : {s.x, s.y, s.vx, s.vy, s.life})
            h.f(v);
    h.i(c.killCount);
    // The next draw tells how many the frame took from the generator.
    std::mt19937 next = c.rng;
    h.word(next());
}

TEST(FullFight, FramesGiveOneHash) {
    GameClient client;
    testing::startFullFight(client);
    Fnv h;
    for (int frame = 0; frame < 300; ++frame) {
        testing::fillCombatLists(client);
        simulateFrame(&client, 1.0f / 60);
        hashFrame(h, client);
    }
    // The fight really is full: bolts still fly by the hundred and hits throw debris.
    EXPECT_GT(client.shots.size(), kShotLimit / 2);
    EXPECT_FALSE(client.debris.empty());
    EXPECT_EQ(h.h, 11969220742447786677ull) << h.h;
}

}  // namespace
}  // namespace halcyra
