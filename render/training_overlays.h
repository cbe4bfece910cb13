#pragma once
// Marks the training grounds put on ships in the world view.
#include <cstdint>

#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;

// The orientation ring and its "ORIENTING · n" caption around a ship while its orientation
// seconds run; nothing once they are 0 or less.
void drawOrientationCountdown(GameClient* client, WorldPoint position, int32_t hullClass,
                              int32_t designIndex, float secondsLeft);

}  // namespace halcyra
