#pragma once
// Contact with the zone's terrain: shapes against the solid cells of a tile, and circles against
// every tile with the push-out that frees them. Tiles that describe no grid (no cells, a size
// that is not a positive number, fewer bytes than cells) are solid nowhere.

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/hull_shapes.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_objects.h"

namespace halcyra {

struct GameClient;

struct TerrainContact {
    WorldPoint normal{0, 0};  // unit, from the terrain toward the point
    float depth = 0;
};

// The middle of a tile, from which its offsets are wrapped.
WorldPoint terrainTileCentre(const TerrainTile& tile);

// Whether the shape overlaps a solid cell of the tile; `offset` runs from the shape's position
// to the tile's centre.
bool shapeHitsTerrainTile(const CollisionShape& shape, WorldPoint offset, const TerrainTile& tile);

// Whether a circle touches terrain; the deepest contact over all cells fills `contact` when it
// is given (the first tile's on equal depths, as in tile order).
bool findTerrainContact(const GameClient* client, WorldPoint point, float radius,
                        TerrainContact* contact = nullptr);

// The terrain around a short path, gathered once for the many probes along it: the tiles with a
// solid cell that a circle of `radius` anywhere within `inner` of `centre` (each axis, unwrapped)
// could touch. A probe inside that square reads only those tiles, none at all in open space; a
// probe outside it walks the broad phase as usual. Either way it answers exactly as
// findTerrainContact does.
struct TerrainNeighbourhood {
    WorldPoint centre{0, 0};
    float inner = -1;  // below 0 nothing was gathered
    float radius = 0;
    std::array<uint32_t, 64> tiles;  // the first `count`, ascending as the full walk visits them
    size_t count = 0;
};

void gatherTerrainNeighbourhood(const GameClient* client, WorldPoint centre, float inner,
                                float radius, TerrainNeighbourhood& out);

// findTerrainContact of a circle of the neighbourhood's radius at `point`.
bool findTerrainContactNear(const GameClient* client, const TerrainNeighbourhood& near,
                            WorldPoint point);

// Whether the shape, placed at `position`, overlaps a solid cell of any tile.
bool shapeHitsTerrain(const GameClient* client, WorldPoint position, const CollisionShape& shape);

// Builds the broad phase for the client's current tiles. Whoever builds or replaces the tiles
// calls it; until then (or after the list changes again) queries walk every tile, with the same
// results, only slower.
void rebuildTerrainIndex(GameClient* client);

// Whether the broad phase describes the client's current tile list.
bool isTerrainIndexCurrent(const GameClient* client);

}  // namespace halcyra
