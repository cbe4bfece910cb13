/*
 * Scales one draw onto the range, advancing the client's generator even when lo equals hi.
 */
#include "sim/zones/world_random.h"

#include <cstdint>

#include "client/game_client.h"

namespace halcyra {

float randomFloat(GameClient* client, float lo, float hi) {
    const uint32_t next = static_cast<uint32_t>(client->rng());
    const float unit = static_cast<float>(next >> 8) * 0x1p-24f;
    return lo + unit * (hi - lo);
}

}  // namespace halcyra
