#pragma once
// The approach commands a click on a gate or a dockable site gives the autopilot.

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// A left click into the world view at client pixels (x, y): heads for the gate, dock or contact
// under it, or turns the ship toward the point. False when the click is not taken, so the next
// layer may have it.
bool handleWorldClick(GameClient* client, float x, float y);

// Each heads for the first gate or dockable site within `pickRadius` of `point` and returns true;
// false, with nothing changed, when none is there.
bool approachGateAtPoint(GameClient* client, WorldPoint point, float pickRadius);
bool approachDockAtPoint(GameClient* client, WorldPoint point, float pickRadius);

}  // namespace halcyra
