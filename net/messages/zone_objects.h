#pragma once
// The zone's server-driven objects as the world view reads them: the shots, mines and missiles
// of the shot list, each with its owner and squad, its smoothed position, its velocity, its
// zone instance and what kind of object it is.

#include <cstdint>
#include <vector>

#include "net/messages/zone_snapshot.h"

namespace halcyra {

enum ZoneObjectType : uint8_t {
    kZoneObjectShot = 0,
    kZoneObjectMine = 1,
    kZoneObjectMissile = 2,
};

struct ZoneObject {
    uint32_t id = 0;
    uint32_t owner = 0;  // the pilot id of whoever fired or laid it
    uint16_t squad = 0;  // the owner's squad, 0 solo
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    uint32_t instanceId = 0;
    uint8_t type = kZoneObjectShot;
    // A self-propelled shot that explodes where it ends (drawn as a missile with its exhaust);
    // the others are drawn as markers.
    uint8_t moving = 0;
    uint8_t armed = 0;
    float lockTimer = 0;  // seconds of a mine's trigger run left, 0 to 3
};

// The object one shot record describes.
ZoneObject zoneObjectFromShot(const ZoneShot& shot);

// Refills `out` (keeping its capacity) with one object per shot, in order.
void buildZoneObjects(const std::vector<ZoneShot>& shots, std::vector<ZoneObject>& out);

}  // namespace halcyra
