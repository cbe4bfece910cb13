#include "sim/combat/gun_shots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "client/game_client.h"
#include "rules/hull_shapes.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"
#include "sim/collision/collision_shape.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/collision/obstacle_sweeps.h"
#include "sim/collision/ship_reach_grid.h"
#include "sim/collision/terrain_contact.h"
#include "sim/combat/effects.h"
#include "sim/combat/ship_destruction.h"
#include "sim/combat/weapon_fire.h"
#include "sim/flight/ship_movement.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {

namespace {

// A shot moves at most this far between two hit tests.
constexpr float kSubStepLength = 3.0f;
constexpr float kTerrainProbeRadius = 3.0f;
constexpr float kHitThickness = 3.0f;
// The own ship without a hull class is hit within this distance of its centre.
constexpr float kClasslessHitRadius = 36.0f;
constexpr float kShieldHitFlash = 0.42f;
constexpr float kHitTimer = 2.0f;
// Modules that change what a shot does.
constexpr uint8_t kMiningResonator = 9;  // own shots break rocks faster
constexpr uint8_t kReactiveArmor = 10;   // the own ship takes less from every shot
constexpr uint8_t kCapacitorLeech = 11;  // own hits refill the capacitor
// The emergency warp looks for an open point this far from the zone centre, for this hull.
constexpr float kWarpCentreClearance = 500.0f;
constexpr float kWarpRadius = 90.0f;
// Beyond this many bounding radii no outline can reach a path: outlines stick out past the
// broad radius they are built from.
constexpr float kBroadReach = 2.0f;
// Sub-step lengths add up to the frame's flight only up to rounding.
constexpr float kPathSlack = 1.001f;
// Sub-steps of a shot so fast that it could never be a gun's bolt are capped: no zone is wider.
constexpr float kMaxSubSteps = 65536.0f;

const ModuleSlot* firstPresentModule(const GameClient* client, uint8_t kind) {
    for (const ModuleSlot& slot : client->moduleSlots)
        if (slot.present && slot.kind == kind) return &slot;
    return nullptr;
}

bool isOwnShip(const GameClient* client, const ZoneEntity& e) {
    return &e == &client->entities[0];
}

// Whether any recorded segment, taken relative to `centre`, touches the shape there.
bool pathTouchesShape(const ShotPath& path, WorldPoint centre, const CollisionShape& shape,
                      float thickness) {
    for (size_t i = 0; i < path.count; ++i) {
        const ShotSegment& s = path.segments[i];
        const WorldPoint from = wrappedDelta(centre, s.from);
        const WorldPoint step = wrappedDelta(s.from, s.to);
        if (shapeTouchesSegment(shape, from, WorldPoint{from.x + step.x, from.y + step.y},
                                thickness))
            return true;
    }
    return false;
}

// Whether a body of bounding radius `radius` at `centre` can be reached by a path of `length`
// that starts at `start`; a cheap reject before any outline is built.
bool mayReach(WorldPoint start, float length, WorldPoint centre, float radius) {
    const WorldPoint d = wrappedDelta(start, centre);
    const float reach = length + radius * kBroadReach + kHitThickness + 1.0f;
    return d.x * d.x + d.y * d.y <= reach * reach;
}

// Moves the shot through its sub-steps, recording the segments it flew.
void flyShot(GameClient* client, Shot& s, float step, ShotPath& path, DebrisTrimHold& debris) {
    path.count = 0;
    const float speed = std::sqrt(s.vx * s.vx + s.vy * s.vy);
    if (!std::isfinite(speed) || !std::isfinite(step)) {
        s.life = 0;
        return;
    }
    const float subSteps = std::clamp(std::ceil(speed * step / kSubStepLength), 1.0f, kMaxSubSteps);
    const int n = static_cast<int>(subSteps);
    const float h = speed * step / subSteps;
    const float subSeconds = step / subSteps;
    // The probes of this frame lie within its flight of the start, so the terrain there is
    // gathered once; a probe outside (one wrapped across a seam) is taken on its own.
    TerrainNeighbourhood terrain;
    gatherTerrainNeighbourhood(client, WorldPoint{s.x, s.y},
                               static_cast<float>(n) * std::fabs(h) * kPathSlack + 1.0f,
                               kTerrainProbeRadius, terrain);
    // Only a bounce turns the shot; the direction is taken afresh then.
    Vec2 dir = normalize2(Vec2{s.vx, s.vy});
    for (int k = 0; k < n && s.life > 0; ++k) {
        const WorldPoint from{s.x, s.y};
        WorldPoint to{from.x + dir.x * h, from.y + dir.y * h};
        wrapPosition(to);
        const WorldPoint motion = wrappedDelta(from, to);
        for (const EmpPulseRing& ring : client->empPulseRings) {
            const WorldPoint offset = wrappedDelta(WorldPoint{ring.x, ring.y}, from);
            if (sweptCircleOverlap(offset.x, offset.y, motion.x, motion.y,
                                   ring.age + static_cast<float>(k) * subSeconds, subSeconds,
                                   ring.radius)) {
                s.life = 0;
                return;
            }
        }
        if (findTerrainContactNear(client, terrain, to)) {
            const bool blockedX = findTerrainContactNear(client, terrain, WorldPoint{to.x, from.y});
            const bool blockedY = findTerrainContactNear(client, terrain, WorldPoint{from.x, to.y});
            if (blockedX && !blockedY) {
                s.vx = -s.vx;
            } else if (blockedY && !blockedX) {
                s.vy = -s.vy;
            } else {
                s.vx = -s.vx;
                s.vy = -s.vy;
            }
            dir = normalize2(Vec2{s.vx, s.vy});
            spawnImpact(client, Vec2{from.x, from.y}, Vec2{s.vx, s.vy}, false, debris);
            continue;
        }
        if (path.count < kShotSegmentLimit) path.segments[path.count++] = ShotSegment{from, to};
        s.x = to.x;
        s.y = to.y;
    }
}

void hitObstacles(GameClient* client, Shot& s, const ShotPath& path, WorldPoint start, float length,
                  DebrisTrimHold& debris) {
    if (path.count == 0) return;
    for (WorldObstacle& o : client->obstacles) {
        if (s.life <= 0) return;
        if (!o.active || !mayReach(start, length, WorldPoint{o.x, o.y}, o.radius)) continue;
        if (!pathTouchesShape(path, WorldPoint{o.x, o.y}, obstacleOutline(o), kHitThickness))
            continue;
        float damage = s.damage;
        if (s.shooter == 0) {
            const ModuleSlot* resonator = firstPresentModule(client, kMiningResonator);
            if (resonator != nullptr && resonator->quality != 0)
                damage *= 1.25f + 0.01f * static_cast<float>(resonator->quality);
        }
        o.hitPoints -= damage;
        spawnImpact(client, Vec2{s.x, s.y}, Vec2{s.vx, s.vy}, false, debris);
        if (o.hitPoints <= 0) {
            settleDebrisTrim(client, debris);
            destroyObstacle(client, o);
        }
        s.life = 0;
    }
}

bool shotHitsShip(const GameClient* client, const ZoneEntity& e, const Shot& s,
                  const ShotPath& path) {
    const WorldPoint centre{e.x, e.y};
    if (!isOwnShip(client, e))
        return pathTouchesShape(path, centre, contactShape(client, e), kHitThickness);
    if (!isRealHullClass(client->activeShipClass))
        return shotPassesNear(path, s, centre, kClasslessHitRadius);
    const CollisionShape shape = ownShipCollisionShape(client->activeShipClass, e.angle, e.shields);
    return pathTouchesShape(path, centre, shape, kHitThickness) ||
           shapeWithinDistance(shape, wrappedDelta(centre, WorldPoint{s.x, s.y}), kHitThickness);
}

// The share of a shot's damage that goes past shields straight into the hull, by damage kind.
float shieldBypassShare(int32_t damageKind) {
    switch (damageKind) {
        case 0:
        case 2:
            return 0.0f;
        case 1:
            return 0.35f;
        case 3:
            return 0.6f;
        default:
            return damageKind >= 4 ? 0.2f : 0.0f;
    }
}

void applyShotDamage(GameClient* client, ZoneEntity& e, const Shot& s) {
    float d = s.damage;
    if (isOwnShip(client, e)) {
        for (const ModuleSlot& slot : client->moduleSlots)
            if (slot.present && slot.kind == kReactiveArmor)
                d *= 0.8f - 0.4f * unitQualityByte(slot.quality);
    }
    if (s.damageKind == 2 && e.shields > 0) d *= 1.35f;
    const float bypass = shieldBypassShare(s.damageKind) * d;
    e.hull -= bypass;
    float rest = d - bypass;
    if (e.shields > 0) {
        const float absorbed = std::min(rest, e.shields);
        e.shields -= absorbed;
        rest -= absorbed;
        if (absorbed > 0) e.shieldFlash = kShieldHitFlash;
    }
    e.hull -= rest;
}

void emergencyWarp(GameClient* client, ZoneEntity& own) {
    try {
        const WorldPoint p = findSafeOpenPoint(client, kWarpCentreClearance, kWarpRadius);
        own.x = p.x;
        own.y = p.y;
        own.vx = 0;
        own.vy = 0;
        postNotice(client, "EMERGENCY WARP ACTIVATED", 3.0f);
    } catch (const std::runtime_error&) {
        // A zone with no open point left: the ship stays and takes the next hits where it is.
        postNotice(client, "EMERGENCY WARP FAILED", 3.0f);
    }
}

// A hit on a ship: damage, the own ship's emergency warp, the capacitor leech, the burst, and
// the ship's end when its hull is gone. The shot is spent.
void landHit(GameClient* client, ZoneEntity& e, Shot& s, bool own, DebrisTrimHold& debris) {
    const bool shielded = e.shields > 0;
    applyShotDamage(client, e, s);
    if (own && shielded && e.shields <= 0 && e.hull > 0 &&
        sumAugmentBonuses(client).emergencyWarp) {
        settleDebrisTrim(client, debris);
        emergencyWarp(client, e);
    }
    e.hitTimer = kHitTimer;
    if (s.shooter == 0) {
        const ModuleSlot* leech = firstPresentModule(client, kCapacitorLeech);
        if (leech != nullptr && leech->quality != 0) {
            ZoneEntity& shooter = client->entities[0];
            shooter.capacitor =
                std::min(shooter.capacitor + 2.0f + static_cast<float>(leech->quality) / 12.0f,
                         client->shipMaxima.maxCapacitor);
        }
    }
    s.life = 0;
    spawnImpact(client, Vec2{s.x, s.y}, Vec2{s.vx, s.vy}, shielded, debris);
    if (e.hull <= 0) {
        if (s.shooter == 0 && !own) ++client->killCount;
        settleDebrisTrim(client, debris);
        destroyZoneEntity(client, e);
    }
}

void hitShips(GameClient* client, Shot& s, const ShotPath& path, WorldPoint start, float length,
              const ShipReach& reach, const ShipReachGrid& grid, DebrisTrimHold& debris) {
    const ShipReachGrid::Slots near = grid.near(start, length);
    for (size_t word = 0; word < near.size(); ++word) {
        for (uint64_t bits = near[word]; bits != 0; bits &= bits - 1) {
            const size_t slot = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            if (slot >= client->entities.size()) return;
            if (s.life <= 0) return;
            ZoneEntity& e = client->entities[slot];
            const bool own = slot == 0;
            if (!e.alive || e.entityNumber == s.shooter || (own && client->docked)) continue;
            if (!mayReach(start, length, WorldPoint{e.x, e.y}, reach[slot])) continue;
            if (!shotHitsShip(client, e, s, path)) continue;
            landHit(client, e, s, own, debris);
        }
    }
}

}  // namespace

bool appendShot(GameClient* client, const Shot& shot) {
    std::vector<Shot>& shots = client->shots;
    if (shots.size() >= kShotLimit) return false;
    // The whole capacity at once, so a fight allocates once and never again.
    if (shots.capacity() < kShotLimit) shots.reserve(kShotLimit);
    shots.push_back(shot);
    return true;
}

bool shotPassesNear(const ShotPath& path, const Shot& shot, WorldPoint point, float r) {
    const float r2 = r * r;
    for (size_t i = 0; i < path.count; ++i) {
        const ShotSegment& s = path.segments[i];
        const WorldPoint from = wrappedDelta(point, s.from);
        const WorldPoint step = wrappedDelta(s.from, s.to);
        if (step.x * step.x + step.y * step.y < 0.001f * 0.001f) {
            if (from.x * from.x + from.y * from.y <= r2) return true;
            continue;
        }
        const WorldPoint to{from.x + step.x, from.y + step.y};
        if (segmentDistanceSquared(WorldPoint{}, from, to) <= r2) return true;
    }
    const WorldPoint at = wrappedDelta(point, WorldPoint{shot.x, shot.y});
    return at.x * at.x + at.y * at.y <= r2;
}

void stepGunShots(GameClient* client, float dt) {
    if (client->shots.empty()) return;
    // Outline radii cost a polygon each: taken once a frame, not once per shot and ship; no hit
    // changes one.
    ShipReach reach{};
    for (size_t slot = 0; slot < client->entities.size(); ++slot) {
        const ZoneEntity& e = client->entities[slot];
        if (!e.alive) continue;
        reach[slot] = slot == 0 && !isRealHullClass(client->activeShipClass)
                          ? kClasslessHitRadius
                          : entityCollisionRadius(client, e);
    }
    ShipReachGrid grid;
    grid.build(client, reach, kHitThickness);
    ShotPath path;  // rewritten for every shot
    // Between the impacts of the shots only impacts touch the debris (a rock or a ship that
    // breaks, or a warp, settles first), so their trims are taken together.
    DebrisTrimHold debris;
    for (Shot& s : client->shots) {
        if (s.life <= 0) continue;
        const float step = std::min(s.life, dt);
        const WorldPoint start{s.x, s.y};
        const float length = std::sqrt(s.vx * s.vx + s.vy * s.vy) * std::max(step, 0.0f);
        flyShot(client, s, step, path, debris);
        hitObstacles(client, s, path, start, length, debris);
        hitShips(client, s, path, start, length, reach, grid, debris);
        if (s.life > 0) s.life -= step;
    }
    settleDebrisTrim(client, debris);
}

void removeSpentShots(GameClient* client) {
    std::erase_if(client->shots, [](const Shot& s) { return !(s.life > 0); });
}

}  // namespace halcyra
