#pragma once
// The scaffold backdrop: the zone's terrain cells shown as space-station scaffolding. Every
// occupied cell becomes a module chosen by its four neighbours, and every sixteenth stretch of a
// long straight run becomes one four-cell girder. The pieces are derived from the tiles only when
// the tiles changed; every frame draws the ones in view as textured quads.
#include <vector>

#include "hud/chart/zone_backdrop_state.h"
#include "sim/zones/zone_objects.h"

namespace halcyra {

struct GameClient;

// The pieces of the occupied cells of all tiles, in the order of their cells by global row,
// column and cell size. A cell that two tiles cover counts once (the first tile's).
std::vector<ScaffoldPiece> collectOccupiedTerrainCells(const std::vector<TerrainTile>& tiles);

// After a change notice (`backdropRefresh`) rebuilds the pieces when the tiles' hash differs
// from the one they were built from; then draws every piece within halfWidth x halfHeight world
// units of the view centre, once per repetition of a wrapping zone. The caller binds the
// alpha-blend state.
void refreshZoneBackdrop(GameClient* client, float halfWidth, float halfHeight);

}  // namespace halcyra
