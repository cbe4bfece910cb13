#pragma once
// Escort missions: the lobby rules and whether a mission has ended.
#include <span>

#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;

bool isEscortMissionOver(const GameClient* client);
// The convoy route's dock points, in route order.
std::span<const WorldPoint> escortRoutePoints(const GameClient* client);

}  // namespace halcyra
