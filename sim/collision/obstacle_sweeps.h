#pragma once
// Moving points against the zone: a straight path stepped against terrain, a missile's line of
// sight, and a point crossing the front of an expanding blast ring during one step.

#include <cstdint>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

struct SweepResult {
    WorldPoint position;
    WorldPoint velocity;
    uint8_t valid = 0;  // a free point was found
    uint8_t hit = 0;    // the path met terrain and the velocity was reflected
};

// Paths longer than this are no movement of this world (no zone is that wide); they are
// refused rather than walked in 2 Rz steps.
inline constexpr float kLongestSweep = 131072;

// Walks a point from start toward end in equal steps of at most 2 Rz and stops on the last free
// step before terrain, reflecting the velocity components that point into the wall.
SweepResult sweepPointAgainstObstacles(const GameClient* client, WorldPoint start, WorldPoint end,
                                       WorldPoint velocity);

// Whether a missile sees from `from` to `to`: no probe every 24 Rz along the way is obstructed.
bool isMissileLineClear(const GameClient* client, WorldPoint from, WorldPoint to);

// Whether a point at `offset` from a ring's centre, moving by `motion` over a step of
// `stepSeconds`, crosses the ring's edge; the ring is `age` seconds old, grows 2 x `growth` per
// second and lives half a second.
bool sweptCircleOverlap(float offsetX, float offsetY, float motionX, float motionY, float age,
                        float stepSeconds, float growth);

}  // namespace halcyra
