#pragma once
// The escort freighter as the client shows it between the server's mission statuses: the
// network step eases this track toward each status's freighter and snaps it when the two lie
// far apart, and the convoy drawings read it while it is valid.
#include <cstdint>

#include "sim/zone_bounds.h"

namespace halcyra {

struct FreighterTrack {
    WorldPoint position;
    float heading = 0.0f;  // radians, the freighter's display heading
    uint8_t valid = 0;
};

}  // namespace halcyra
