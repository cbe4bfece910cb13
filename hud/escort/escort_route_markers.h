#pragma once
// The escort route in the world: captions at the cargo pickup, the delivery outpost and the
// midway bases, the mining depot's structures with beams to their nearest asteroid, and the
// freighter with its shield or hull bar.
#include <span>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct WorldObstacle;

// Depot structure `index` (0-2) around the cargo pickup point.
WorldPoint depotStructurePoint(WorldPoint pickup, int index);

// Whether a depot structure at `point` is drawn: always in the main view; in the companion's
// live view only near the point that view looks at.
bool depotStructureShown(const GameClient* client, WorldPoint point);

// The active asteroid of the zone's field nearest to `point` (plain distance, the first of equal
// ones), when it lies closer than the depot's beam reach; null otherwise.
const WorldObstacle* depotBeamAsteroid(std::span<const WorldObstacle> asteroids, WorldPoint point);

// Draws nothing outside an escort instance or without a held mission status.
void drawEscortRouteMarkers(GameClient* client);

}  // namespace halcyra
