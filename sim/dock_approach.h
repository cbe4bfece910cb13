#pragma once
// The approach commands a click on a gate or a dockable site gives the autopilot.

#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;

// Each heads for the first gate or dockable site within `pickRadius` of `point` and returns true;
// false, with nothing changed, when none is there.
bool approachGateAtPoint(GameClient* client, WorldPoint point, float pickRadius);
bool approachDockAtPoint(GameClient* client, WorldPoint point, float pickRadius);

}  // namespace halcyra
