#pragma once
// A generated local zone in full flight for the frame's pictures and its benchmark: machine
// pilots around the own ship, shots both ways, explosions, a salvage container, a rift gate, a
// faction base and marker points; optionally every effect list at its limit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "shell/world_reset.h"
#include "sim/combat/effects.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/projectiles.h"
#include "sim/simulation.h"
#include "sim/zones/zone_generator.h"

namespace halcyra::testing {

inline bool buildBusyWorld(GameClient* client, bool effectsAtLimits) {
    client->rng.seed(20261218u);
    if (!startLocalWorld(client)) return false;
    client->outOfWorld = 0;
    client->activeShipClass = 1;
    client->clientClock = 12.5f;
    ZoneEntity& own = client->entities[0];
    own.alive = 1;
    own.x = 0;
    own.y = 0;
    own.angle = -0.6f;
    // Ring the own ship with machine pilots so they fight in view.
    for (size_t slot = 1; slot <= 8; ++slot) {
        ZoneEntity& e = client->entities[slot];
        const float a = 0.785f * static_cast<float>(slot);
        e.alive = 1;
        e.hitTimer = 0;
        e.x = 900.0f * std::cos(a);
        e.y = 600.0f * std::sin(a);
        e.angle = a + 3.1415927f;
        e.elite = slot == 3;
        e.specialistIndex = slot == 6 ? 1 : -1;
        e.engaged = slot % 2;
        e.shieldFlash = slot == 2 ? 0.3f : 0.0f;
    }
    for (int frame = 0; frame < 30; ++frame)
        simulateFrame(client, 1.0f / 60.0f);

    for (int i = 0; i < 12; ++i) {
        Shot shot;
        shot.x = -600.0f + 100.0f * i;
        shot.y = 220.0f + 15.0f * (i % 3);
        shot.vx = 900.0f;
        shot.vy = 60.0f * (i % 2 ? 1 : -1);
        shot.life = 1.0f;
        shot.shooter = i % 2;
        client->shots.push_back(shot);
    }
    Projectile missile;
    missile.x = -300;
    missile.y = -250;
    missile.heading = 0.4f;
    missile.life = 2;
    client->projectiles.push_back(missile);
    spawnExplosionEffect(client, {700, -250}, {1.0f, 0.45f, 0.1f, 1.0f}, 90.0f, 1.0f);
    spawnLargeBlast(client, {-800, 350});
    spawnSparks(client, {150, -420}, {0.4f, 0.9f, 1.0f, 1.0f}, 60, 260.0f, 1.0f);
    stepEffects(client, 0.12f);

    LocalPickup container;
    container.x = 260;
    container.y = 140;
    container.kind = 12;
    container.active = 1;
    container.id = 77;
    container.integrity = 100;
    container.life = -1;
    client->localPickups.push_back(container);

    ZoneGate gate;
    gate.x = -1500;
    gate.y = -700;
    gate.angle = 1.3f;
    gate.kind = 2;
    client->gates.push_back(gate);
    client->factionBasePoint = {1800, 900};
    client->factionBaseRadius = 600;
    client->zoneMarkerPoints = {{-1200, 900}, {1300, -1100}};

    if (effectsAtLimits) {
        while (client->sparks.size() < kSparkLimit)
            spawnSparks(client, {0, 0}, {1.0f, 0.6f, 0.2f, 1.0f}, 64, 600.0f, 4.0f);
        while (client->debris.size() < kDebrisLimit)
            spawnImpact(client, {200, 100}, {300, 0}, false);
        for (int i = 0; i < 8; ++i)
            spawnExplosionEffect(client, {-900.0f + 250.0f * i, 500}, {1, 0.5f, 0.2f, 1}, 80, 3);
        while (client->shots.size() < 400)
            client->shots.push_back(client->shots.front());
    }
    return true;
}

// The generated cave's walls as the zone's terrain, moved so that their busiest part (the most
// occupied cells within a view of 6000 x 3400 units at the default zoom, the cave's straight
// outer shell aside) lies around the own ship at the origin, in whole cells.
inline void addCaveWalls(GameClient* client) {
    buildTerrainTiles(client);
    constexpr float kBinWidth = 6000.0f, kBinHeight = 3400.0f;
    std::map<std::pair<int, int>, int> occupied;
    for (const TerrainTile& tile : client->terrainTiles) {
        for (int32_t r = 0; r < tile.rows; ++r) {
            for (int32_t c = 0; c < tile.columns; ++c) {
                if (!tile.cells[static_cast<size_t>(r) * tile.columns + c]) continue;
                const float x = tile.originX + (c + 0.5f) * tile.cellSize;
                const float y = tile.originY + (r + 0.5f) * tile.cellSize;
                if (std::fabs(x) > kCaveZoneBounds.halfExtentX - tile.cellSize ||
                    std::fabs(y) > kCaveZoneBounds.halfExtentY - tile.cellSize)
                    continue;
                ++occupied[{static_cast<int>(std::floor(x / kBinWidth)),
                            static_cast<int>(std::floor(y / kBinHeight))}];
            }
        }
    }
    const auto busiest =
        std::max_element(occupied.begin(), occupied.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (busiest == occupied.end()) return;
    const float cell = client->terrainTiles.front().cellSize;
    const float dx = std::round((busiest->first.first + 0.5f) * kBinWidth / cell) * cell;
    const float dy = std::round((busiest->first.second + 0.5f) * kBinHeight / cell) * cell;
    for (TerrainTile& tile : client->terrainTiles) {
        tile.originX -= dx;
        tile.originY -= dy;
    }
}

// The frame's text load: `count` short texts spread over the window, as busy panels queue them.
inline void queueBusyTexts(GameClient* client, int count) {
    static char labels[300][16];
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < 300; ++i)
            std::snprintf(labels[i], sizeof(labels[i]), "CONTACT %03d", i);
        ready = true;
    }
    for (int i = 0; i < count && i < 300; ++i) {
        const float x = 10.0f + 125.0f * static_cast<float>(i % 10);
        const float y = 10.0f + 23.0f * static_cast<float>(i / 10);
        client->textOverlay.addText(labels[i], {x, y, 120, 20}, TextStyle::Regular12,
                                    TextAlign::Leading, Color{0.7f, 0.9f, 1.0f, 0.9f}, 1.0f, false);
    }
}

}  // namespace halcyra::testing
