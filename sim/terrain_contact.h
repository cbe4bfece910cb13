#pragma once
// Contact with the zone's terrain: shapes against the solid cells of a tile, and circles against
// every tile with the push-out that frees them. Tiles that describe no grid (no cells, a size
// that is not a positive number, fewer bytes than cells) are solid nowhere.

#include "rules/hull_shapes.h"
#include "sim/zone_bounds.h"
#include "sim/zone_objects.h"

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

// Whether the shape, placed at `position`, overlaps a solid cell of any tile.
bool shapeHitsTerrain(const GameClient* client, WorldPoint position, const CollisionShape& shape);

// Builds the broad phase for the client's current tiles. Whoever builds or replaces the tiles
// calls it; until then (or after the list changes again) queries walk every tile, with the same
// results, only slower.
void rebuildTerrainIndex(GameClient* client);

// Whether the broad phase describes the client's current tile list.
bool isTerrainIndexCurrent(const GameClient* client);

}  // namespace halcyra
