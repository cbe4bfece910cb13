#pragma once
// Small helpers shared by the zone tests: a hash of the whole live zone, the generator's grid
// read back from the tiles, and terrain built by hand.

#include <cstdint>
#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "sim/zones/zone_generator.h"

namespace halcyra::testing {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    template <typename T>
    void add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    }
};

// Every generated value of the live zone, field by field (no padding bytes).
inline uint64_t liveZoneHash(const GameClient& c) {
    Fnv f;
    f.add(c.zoneIntensity);
    f.add(c.nexusDockPoint.x);
    f.add(c.nexusDockPoint.y);
    for (const WorldPoint& p : c.backdropPoints) {
        f.add(p.x);
        f.add(p.y);
    }
    for (const ZoneEntity& e : c.entities) {
        for (float v : {e.x, e.y, e.vx, e.vy, e.angle, e.shields, e.hull, e.capacitor,
                        e.weaponCooldown, e.hitTimer, e.firepower, e.maxHull, e.wanderX, e.wanderY,
                        e.wanderTimer, e.scale, e.maxShields})
            f.add(v);
        f.add(e.entityNumber);
        f.add(e.alive);
        f.add(e.elite);
        f.add(e.specialistIndex);
    }
    for (const LocalPickup& p : c.localPickups) {
        f.add(p.x);
        f.add(p.y);
        f.add(p.angle);
        f.add(p.kind);
    }
    for (const TerrainTile& t : c.terrainTiles) {
        f.add(t.originX);
        f.add(t.originY);
        for (uint8_t cell : t.cells)
            f.add(cell);
    }
    for (const WorldObstacle& o : c.obstacles) {
        for (float v : {o.x, o.y, o.radius, o.angle, o.spin, o.hitPoints})
            f.add(v);
    }
    for (const ZoneGate& g : c.gates) {
        for (float v : {g.x, g.y, g.angle, g.size})
            f.add(v);
        f.add(g.targetZoneIndex);
        f.add(g.kind);
    }
    return f.h;
}

// The 800 x 450 grid put back together from the 48 tiles.
inline std::vector<uint8_t> gridFromTiles(const GameClient& c) {
    std::vector<uint8_t> cells(static_cast<size_t>(kTerrainGridColumns) * kTerrainGridRows, 1);
    for (size_t i = 0; i < c.terrainTiles.size(); ++i) {
        const TerrainTile& t = c.terrainTiles[i];
        const size_t q = i % 8, r = i / 8;
        for (int32_t y = 0; y < t.rows; ++y)
            for (int32_t x = 0; x < t.columns; ++x)
                cells[(r * 75 + y) * kTerrainGridColumns + q * 100 + x] =
                    t.cells[static_cast<size_t>(y) * t.columns + x];
    }
    return cells;
}

// One tile of 120-unit cells over the play square (+-2640), solid except where `open` says.
template <typename Open>
void setHandTerrain(GameClient* c, Open open) {
    TerrainTile t;
    t.originX = -2640;
    t.originY = -2640;
    t.columns = 44;
    t.rows = 44;
    t.cellSize = 120;
    t.cells.resize(44 * 44);
    for (int32_t y = 0; y < 44; ++y)
        for (int32_t x = 0; x < 44; ++x) {
            const float cx = t.originX + (x + 0.5f) * 120, cy = t.originY + (y + 0.5f) * 120;
            t.cells[static_cast<size_t>(y) * 44 + x] = open(cx, cy) ? 0 : 1;
        }
    c->terrainTiles = {t};
    c->obstacles.clear();
    c->gates.clear();
    c->localPickups.clear();
    for (size_t slot = 1; slot < kZoneEntitySlots; ++slot)
        c->entities[slot].alive = 0;
    zoneBounds = kCaveZoneBounds;
}

}  // namespace halcyra::testing
