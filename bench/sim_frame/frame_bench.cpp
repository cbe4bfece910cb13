// Cost of one whole simulation frame of a generated local zone: its raiders and rocks, the own
// ship flying, every ship moved against the rocks and tested against every other.
#include <benchmark/benchmark.h>

#include <cmath>

#include "client/game_client.h"
#include "sim/gun_shots.h"
#include "sim/projectiles.h"
#include "sim/simulation.h"
#include "sim/zone_generator.h"

namespace halcyra {
namespace {

void BM_SimulateLocalZoneFrame(benchmark::State& state) {
    GameClient client;
    client.rng.seed(7);
    generateZone(&client, static_cast<float>(state.range(0)) / 10.0f, -1);
    client.outOfWorld = 0;
    client.activeShipClass = 1;
    client.entities[0].vx = 120;
    for (int i = 0; i < 60; ++i)
        simulateFrame(&client, 1.0f / 60);
    for (auto _ : state)
        simulateFrame(&client, 1.0f / 60);
}
BENCHMARK(BM_SimulateLocalZoneFrame)->Arg(0)->Arg(5);

// Tops the combat lists up to their caps: bolts crossing the zone in every direction, guided
// missiles seeking, mines drifting. Spent entries are replaced each frame so every frame flies
// full lists.
void fillCombatLists(GameClient& c) {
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

// The same zone in a full fight: the shot, projectile and mine lists at their caps every frame.
// The budget of a whole frame at 60 Hz is 16.7 ms; the simulation's share must stay far below.
void BM_SimulateFightFrame(benchmark::State& state) {
    GameClient client;
    client.rng.seed(7);
    generateZone(&client, 0.5f, -1);
    client.outOfWorld = 0;
    client.activeShipClass = 1;
    client.entities[0].vx = 120;
    for (ZoneEntity& e : client.entities) {
        e.hull = 1e9f;  // nobody falls: the fight stays full
        e.maxHull = 1e9f;
    }
    for (int i = 0; i < 60; ++i) {
        fillCombatLists(client);
        simulateFrame(&client, 1.0f / 60);
    }
    for (auto _ : state) {
        fillCombatLists(client);
        simulateFrame(&client, 1.0f / 60);
    }
    state.counters["shots"] = static_cast<double>(client.shots.size());
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_SimulateFightFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halcyra
