#pragma once
// The world's copies of the server snapshot's objects (asteroids and wrecks, pickups, effect
// fields), and the warning when the ship drifts onto a pickup its hold cannot take.

#include <optional>
#include <string>

#include "net/messages/zone_snapshot.h"
#include "sim/combat/world_fields.h"
#include "sim/zones/zone_objects.h"
#include "sim/zones/zone_record.h"

namespace halcyra {

struct GameClient;

// One snapshot record as the world keeps it. A pickup record whose present flag is clear gives
// nothing.
WorldObstacle obstacleFromSnapshot(const ZoneWreck& record);
std::optional<LocalPickup> pickupFromSnapshot(const ZonePickup& record);
FieldZone fieldZoneFromSnapshot(const ZoneEffectField& record);

// Rebuilds the obstacle, pickup and field-zone lists from the snapshot's object lists.
void rebuildSnapshotObjects(GameClient* client);
// Copies the snapshot's objects when the network client holds a revision the world has not
// copied yet; not in the wreckage field, whose objects are the client's own, nor while moving
// between zones.
void applySnapshotObjects(GameClient* client);

// The notice a pickup within reach would give because the hold cannot take it; empty when it
// can, or when it is out of reach, inactive or of a kind the hold does not take.
std::string pickupWarningText(const GameClient* client, const LocalPickup& pickup);
// At most one warning every 1.5 s, for the first pickup in reach the hold cannot take.
void warnAboutUntakeablePickups(GameClient* client);

}  // namespace halcyra
