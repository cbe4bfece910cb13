#pragma once
// The escort freighter as the client shows it between the server's mission statuses: the
// network step eases this track toward each status's freighter and snaps it when the two lie
// far apart, and the convoy drawings read it while it is valid.
#include <cstdint>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

struct FreighterTrack {
    WorldPoint position;
    float heading = 0.0f;  // radians, the freighter's display heading
    uint8_t valid = 0;
    WorldPoint velocity;
    // The last status followed: where it put the freighter, how it moved, and how long ago.
    WorldPoint target;
    WorldPoint targetVelocity;
    float sinceStatus = 0.0f;
    uint32_t statusSequence = 0;
};

// One frame of the track while the client flies an escort with a mission status held.
void trackFreighter(GameClient* client, float dt);

}  // namespace halcyra
