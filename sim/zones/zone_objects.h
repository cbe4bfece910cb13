#pragma once
// The solid and passable things of the live zone besides its ships: terrain tiles, rocks and
// wrecks, and the gates to other zones. A zone record keeps the same lists by value.

#include <cstdint>
#include <vector>

namespace halcyra {

// One tile of the zone's terrain: a grid of square cells from its lowest corner.
struct TerrainTile {
    float originX = 0;
    float originY = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    float cellSize = 0;
    std::vector<uint8_t> cells;  // row by row; non-zero is solid
};

// An asteroid, rock or wreck floating in the zone. (The server layout's plain obstacle circles
// are another record, `ZoneObstacle` of the network client.)
struct WorldObstacle {
    float x = 0;
    float y = 0;
    float radius = 0;
    float angle = 0;
    float spin = 0;  // rad/s
    float hitPoints = 0;
    uint8_t active = 0;
    uint8_t variantFlag = 0;  // the alien wreckage outline when no asteroid cell is placed
    uint8_t shapeKind = 0;    // below 80: the asteroid cell of a placed obstacle
    uint8_t placed = 0;
    int32_t id = 0;
    uint32_t mineralsLeft = 0;
    float respawnTimer = 0;
};

// A gate to another local zone, drawn as a frequency rift.
struct ZoneGate {
    float x = 0;
    float y = 0;
    int32_t targetZoneIndex = -1;  // -1 not yet explored
    float angle = 0;
    int32_t id = 0;
    uint8_t kind = 0;  // 1 the way back, 2 onward
    float size = 90;
    uint8_t contactFlag = 0;  // set while the gate lies under the own hull
};

}  // namespace halcyra
