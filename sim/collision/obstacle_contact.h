#pragma once
// sim/collision/: the contact tests of the world: collision shapes, what is solid, swept paths,
// terrain and its broad phase, the ships' reach grid and the charts' density contour. May include:
// client/, the other game folders and the shell's services, the lower libraries.
//
// What is solid in the zone, asked by shape and by point: structures among the zone's ships,
// terrain and rocks. The flight model, the autopilot, the machine pilots, mining and the
// generator all ask through these functions, so a thing is solid to all of them or to none.

#include <cstdint>

#include "rules/hull_shapes.h"
#include "sim/collision/entity_shape.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_entity.h"
#include "sim/zones/zone_objects.h"

namespace halcyra {

struct GameClient;

// The bounding radius an entity collides with: the active class's for the own ship, else its
// hull outline's.
float entityCollisionRadius(const GameClient* client, const ZoneEntity& entity);

// A rock or wreck's outline at its angle and size: its asteroid cell when placed, else the
// alien wreckage or the station debris outline.
CollisionShape obstacleOutline(const WorldObstacle& obstacle);

// Whether the shape, placed at `position`, overlaps a structure, terrain or a rock. Offline the
// zone entity whose entity number is `ignoreEntityNumber` is not an obstacle to itself (and the
// own ship never is one).
bool collisionShapeHitsObstacle(const GameClient* client, WorldPoint position,
                                const CollisionShape& shape, int32_t ignoreEntityNumber);

// Whether a circle touches terrain or comes within `radius` of a rock's outline.
bool isPositionObstructed(const GameClient* client, WorldPoint point, float radius);

// Whether a circle touches terrain, a rock's circle or the keep-out of a live ship other than
// the one in slot `ignoredSlot` (-1: none); used to place machine pilots.
bool isPositionBlocked(const GameClient* client, WorldPoint point, float radius,
                       int32_t ignoredSlot);

// The acceptance test of an open-point search: inside the search box, at least
// `centreClearance` from the zone centre, and `clearance` away from terrain and rocks.
struct OpenPointTest {
    const GameClient* client = nullptr;
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    float centreClearance = 0;
    float clearance = 0;
};
bool isOpenPointCandidate(const OpenPointTest& test, WorldPoint point);

// Whether the gate lies within reach of the own hull: its size and a small margin from the
// active class's outline at the own heading, or from a plain circle without a class.
bool isGateUnderOwnHull(const GameClient* client, const ZoneGate& gate);

// Marks the gates that lie under the own hull when a zone is entered, so that arriving on a
// gate does not count as flying into it.
void flagObjectsUnderOwnHull(GameClient* client);

}  // namespace halcyra
