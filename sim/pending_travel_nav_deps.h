#pragma once
// Stand-ins for what travel and navigation call of the flight HUD until it is built; each gives
// a neutral answer.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;

// One entry of the zone's location list.
struct LocationEntry {
    int32_t id = 0;
    uint8_t kind = 0;
    WorldPoint position;
    std::string name;
};

// Online in a surface system: a layout of zone class 2 held, outside rifts and transfers.
bool isInSurfaceSystem(const GameClient* client);
std::vector<LocationEntry> buildLocationList(const GameClient* client);

}  // namespace halcyra
