#pragma once
// A generated local zone in a full fight: its raiders too tough to fall, and the shot,
// projectile and mine lists topped up to their caps before every frame. The frame benchmark
// measures it and the fight test pins its results, so both fly the very same fight.
#include <cmath>
#include <cstdint>

#include "client/game_client.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/projectiles.h"
#include "sim/zones/zone_generator.h"

namespace halcyra::testing {

// Tops the combat lists up to their caps: bolts crossing the zone in every direction, guided
// missiles seeking, mines drifting. Spent entries are replaced each frame so every frame flies
// full lists.
inline void fillCombatLists(GameClient& c) {
    uint32_t i = static_cast<uint32_t>(c.shots.size());
    while (c.shots.size() < kShotLimit) {
        const float a = static_cast<float>(i) * 0.61803f;
        Shot s;
        s.x = 2400.0f * std::cos(a * 3.1f);
        s.y = 2400.0f * std::sin(a * 1.7f);
        s.vx = 376.0f * std::cos(a);
        s.vy = 376.0f * std::sin(a);
        s.life = 8.643617f;
        s.shooter = static_cast<int32_t>(1 + i % 18);
        s.damage = 0.001f;
        appendShot(&c, s);
        ++i;
    }
    while (c.projectiles.size() < kProjectileLimit) {
        const float a = static_cast<float>(i++) * 0.61803f;
        Projectile p;
        p.x = 2000.0f * std::cos(a * 2.3f);
        p.y = 2000.0f * std::sin(a * 1.3f);
        p.heading = a;
        p.life = 4.0f;
        p.damage = 0.001f;
        p.straightDistance = (i % 2) ? 300.0f : 0.0f;
        p.turnRate = 2.0f;
        appendProjectile(&c, p);
    }
    while (c.homingMissiles.size() < kHomingMissileLimit) {
        const float a = static_cast<float>(i++) * 0.61803f;
        HomingMissile m;
        m.x = 2000.0f * std::cos(a * 1.9f);
        m.y = 2000.0f * std::sin(a * 2.9f);
        m.life = kMineLife;
        m.hitPoints = 1e9f;
        m.damage = 0.001f;
        appendHomingMissile(&c, m);
    }
}

// The zone of seed 7 at half intensity with the own ship under way; nobody falls, so the fight
// stays full.
inline void startFullFight(GameClient& c) {
    c.rng.seed(7);
    generateZone(&c, 0.5f, -1);
    c.outOfWorld = 0;
    c.activeShipClass = 1;
    c.entities[0].vx = 120;
    for (ZoneEntity& e : c.entities) {
        e.hull = 1e9f;
        e.maxHull = 1e9f;
    }
}

}  // namespace halcyra::testing
