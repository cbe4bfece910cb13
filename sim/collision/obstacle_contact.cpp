#include "sim/collision/obstacle_contact.h"

#include <cmath>
#include <span>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "sim/collision/collision_shape.h"
#include "sim/collision/terrain_contact.h"

namespace halcyra {

namespace {

// Candidates are rejected beyond this many obstacle radii: an outline reaches past its
// broad-phase radius (up to 1.17 / 0.86 of it).
constexpr float kObstacleReach = 1.65f;

// A placed rock's outline, and the authored outlines' scale: their farthest points lie about
// 0.86 from the centre, so radius / 0.86 gives the world size.
constexpr uint8_t kAsteroidCells = 80;
constexpr float kOutlineUnit = 0.86f;

// Keep-outs around ships when placing machine pilots, beyond the placed circle's radius.
constexpr float kShipKeepOut = 24;
constexpr float kOwnShipKeepOut = 56;
constexpr float kEliteKeepOut = 36;
constexpr float kOtherShipKeepOut = 27;

// Gates under the own hull: the outline's margin, and the hull's stand-in without a class.
constexpr float kGateMargin = 8;
constexpr float kClasslessHullRadius = 49;

// Fields of a replicated ship record.
constexpr size_t kShipXOffset = 4;
constexpr size_t kShipYOffset = 8;
constexpr size_t kShipHeadingOffset = 20;
constexpr size_t kShipTypeOffset = 46;
constexpr size_t kShipVariantOffset = 47;
constexpr uint8_t kShipPresent = 0x01;
constexpr uint8_t kShipObstacle = 0x80;

bool isStructureKind(uint8_t kind) {
    return kind == 6 || (kind >= 13 && kind <= 20);
}

float lengthSquared(WorldPoint p) {
    return p.x * p.x + p.y * p.y;
}

// Whether `offset` lies within `reach`; never for an offset that is not a number.
bool within(WorldPoint offset, float reach) {
    return lengthSquared(offset) <= reach * reach;
}

float shipFloat(const ReplicatedShip& ship, size_t at) {
    ByteReader in(std::span<const uint8_t>(ship).subspan(at, 4));
    return in.f32();
}

// A structure or flagged obstacle among the zone's ships, against the shape at `position`.
// Its outline is its type's structure outline (a circle for the forge), sized by its obstacle
// radius; its variant picks one of the type's six outlines.
bool structureHitsShape(WorldPoint position, const CollisionShape& shape, WorldPoint at,
                        float heading, uint8_t type, uint8_t variant, bool flagged) {
    const WorldPoint offset = wrappedDelta(position, at);
    const float reach = entityTypeRadius(type, false, flagged) * kObstacleReach + shape.radius;
    if (!within(offset, reach)) return false;
    const CollisionShape body = buildHullPolygon(variant, type, heading, false, flagged, false, -1);
    return collideShapes(shape, body, offset).contact != 0;
}

}  // namespace

float entityCollisionRadius(const GameClient* client, const ZoneEntity& e) {
    if (e.entityNumber == 0) return hullClassRadius(client->activeShipClass);
    return entityHullRadius(entityShapeDescriptor(e));
}

CollisionShape obstacleOutline(const WorldObstacle& o) {
    const int row =
        o.placed && o.shapeKind < kAsteroidCells ? 2 + o.shapeKind : (o.variantFlag ? 1 : 0);
    const float scale = o.radius / kOutlineUnit;
    return transformHullShape(obstacleShape(row), o.angle, scale, scale);
}

bool collisionShapeHitsObstacle(const GameClient* client, WorldPoint position,
                                const CollisionShape& shape, int32_t ignoreEntityNumber) {
    if (client->networkStarted) {
        for (const ReplicatedShip& ship : client->network.zoneShips()) {
            const uint8_t flags = ship[kReplicatedShipFlagsOffset];
            const uint8_t type = ship[kShipTypeOffset];
            const bool flagged = (flags & kShipObstacle) != 0;
            if (!(flags & kShipPresent) || (!flagged && !isStructureKind(type))) continue;
            const WorldPoint at{shipFloat(ship, kShipXOffset), shipFloat(ship, kShipYOffset)};
            if (structureHitsShape(position, shape, at, shipFloat(ship, kShipHeadingOffset), type,
                                   ship[kShipVariantOffset], flagged))
                return true;
        }
    } else {
        for (const ZoneEntity& e : client->entities) {
            if (e.entityNumber == 0 || e.entityNumber == ignoreEntityNumber || !e.alive) continue;
            if (!e.shapeFlagB && !isStructureKind(e.shapeKind)) continue;
            if (structureHitsShape(position, shape, {e.x, e.y}, e.angle, e.shapeKind,
                                   e.shapeVariant, e.shapeFlagB != 0))
                return true;
        }
    }
    if (shapeHitsTerrain(client, position, shape)) return true;
    for (const WorldObstacle& o : client->obstacles) {
        if (!o.active) continue;
        const WorldPoint offset = wrappedDelta(position, {o.x, o.y});
        if (!within(offset, o.radius * kObstacleReach + shape.radius)) continue;
        if (collideShapes(shape, obstacleOutline(o), offset).contact) return true;
    }
    return false;
}

bool isPositionObstructed(const GameClient* client, WorldPoint p, float r) {
    if (findTerrainContact(client, p, r)) return true;
    for (const WorldObstacle& o : client->obstacles) {
        if (!o.active) continue;
        const WorldPoint offset = wrappedDelta({o.x, o.y}, p);
        if (!within(offset, o.radius * kObstacleReach + r)) continue;
        if (shapeWithinDistance(obstacleOutline(o), offset, r)) return true;
    }
    return false;
}

bool isPositionBlocked(const GameClient* client, WorldPoint p, float r, int32_t ignoredSlot) {
    if (findTerrainContact(client, p, r)) return true;
    for (const WorldObstacle& o : client->obstacles) {
        const float reach = r + o.radius;
        if (o.active && lengthSquared(wrappedDelta({o.x, o.y}, p)) < reach * reach) return true;
    }
    for (size_t slot = 0; slot < client->entities.size(); ++slot) {
        const ZoneEntity& e = client->entities[slot];
        if (!e.alive || static_cast<int64_t>(slot) == ignoredSlot) continue;
        const float keepOut =
            slot == 0 ? kOwnShipKeepOut : (e.elite ? kEliteKeepOut : kOtherShipKeepOut);
        const float reach = r + kShipKeepOut + keepOut;
        if (lengthSquared(wrappedDelta({e.x, e.y}, p)) < reach * reach) return true;
    }
    return false;
}

bool isOpenPointCandidate(const OpenPointTest& test, WorldPoint p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (!(test.minX <= p.x && p.x <= test.maxX && test.minY <= p.y && p.y <= test.maxY))
        return false;
    if (lengthSquared(p) < test.centreClearance * test.centreClearance) return false;
    if (findTerrainContact(test.client, p, test.clearance)) return false;
    for (const WorldObstacle& o : test.client->obstacles) {
        const float reach = o.radius + test.clearance;
        if (o.active && lengthSquared(wrappedDelta({o.x, o.y}, p)) < reach * reach) return false;
    }
    return true;
}

bool isGateUnderOwnHull(const GameClient* client, const ZoneGate& gate) {
    const ZoneEntity& own = client->entities[0];
    // Without a real active class the outline is empty and the hull is a plain circle.
    const CollisionShape hull = placedClassOutline(client->activeShipClass, own.angle);
    const WorldPoint offset = wrappedDelta({own.x, own.y}, {gate.x, gate.y});
    return hull.count > 0 ? shapeWithinDistance(hull, offset, gate.size + kGateMargin)
                          : within(offset, gate.size + kClasslessHullRadius + kGateMargin);
}

void flagObjectsUnderOwnHull(GameClient* client) {
    for (ZoneGate& gate : client->gates)
        gate.contactFlag = isGateUnderOwnHull(client, gate) ? 1 : 0;
}

}  // namespace halcyra
