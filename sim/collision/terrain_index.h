#pragma once
// The broad phase of terrain contact: a uniform grid over the zone's tiles that lists, for each
// grid cell, the tiles whose extent touches it. A contact query then reads only the tiles near
// the point instead of walking them all. The grid is built when the terrain is built or replaced
// and remembers which tile list it describes; a query against any other list walks every tile.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halcyra {

struct TerrainTile;

// A tile's place as the contact tests take it, kept with the grid so a query need not work it
// out again: the same values, bit for bit, as taken from the tile itself.
struct TerrainTileFrame {
    float centreX = 0;
    float centreY = 0;
    float halfWidth = 0;
    float halfHeight = 0;
    uint8_t usable = 0;  // the tile describes a grid and holds its cells
};

struct TerrainIndex {
    // The tile list the grid was built for; a list that moved or changed length is not indexed.
    const TerrainTile* tiles = nullptr;
    size_t tileCount = 0;
    uint8_t built = 0;
    float originX = 0;  // lowest corner of the grid, in zone coordinates (unwrapped)
    float originY = 0;
    float cellSize = 1;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<uint32_t> cellStart;       // columns * rows + 1 offsets into tileOrder
    std::vector<uint32_t> tileOrder;       // tile indices, ascending within each grid cell
    std::vector<TerrainTileFrame> frames;  // one per tile, in tile order
};

}  // namespace halcyra
