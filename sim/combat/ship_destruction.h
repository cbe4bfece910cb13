#pragma once
// Destruction of a ship of the zone: it leaves the zone with an explosion, and what it carried
// is gathered into a wreck.
#include <cstddef>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct ZoneEntity;

void destroyZoneEntity(GameClient* client, ZoneEntity& entity);
// Turns the loose pickups from `firstPickup` on into one wreck container at `position`.
void gatherWreckLoot(GameClient* client, size_t firstPickup, WorldPoint position);

}  // namespace halcyra
