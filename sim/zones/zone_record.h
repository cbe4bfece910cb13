#pragma once
// The local universe's stored zones: one record per zone, holding by value everything of the
// live zone that must survive leaving it. Slot 0 (the own ship) is never stored: the ship travels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_entity.h"
#include "sim/zones/zone_objects.h"

namespace halcyra {

inline constexpr size_t kZoneRecordShipSlots = kZoneEntitySlots - 1;
inline constexpr size_t kZoneBackdropPoints = 260;

// One pickup, power-up or salvage container floating in a local zone. (The server's 41-byte
// pickup is the network client's `ZonePickup`.)
struct LocalPickup {
    float x = 0;
    float y = 0;
    int32_t kind =
        0;  // 0 alloy, 1 scatter, 2 rapid, 3 shield, 4-8 ores, 9 dropped item, 12 container
    float angle = 0;
    uint8_t active = 0;
    uint8_t itemKind = 255;  // 255 none
    uint8_t itemQuality = 0;
    uint8_t itemSize = 0;
    int32_t amount = 0;
    // A dropped item's remaining bytes, as its item record holds them.
    uint16_t itemReactorLoad = 0;
    std::array<uint8_t, 8> itemParams{};
    uint8_t itemFlags = 0;
    int32_t id = 0;       // salvage containers only
    float integrity = 0;  // inactive at 0 or below
    float life = 0;       // seconds; -1 no time limit
    uint32_t word = 0;
};

struct ZoneRecord {
    float intensity = 0;
    WorldPoint stationPoint;
    WorldPoint unknownPortalPoint;
    uint8_t unknownPortalFlag = 0;
    std::vector<LocalPickup> pickups;
    std::vector<TerrainTile> terrainTiles;
    std::vector<WorldObstacle> obstacles;
    std::vector<ZoneGate> gates;
    std::array<ZoneEntity, kZoneRecordShipSlots> ships{};
    std::array<WorldPoint, kZoneBackdropPoints> backdropPoints{};
};

}  // namespace halcyra
