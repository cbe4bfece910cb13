/*
 * Every control counts as enabled, whatever its number or the client's state.
 */
#include "sim/pending_timers_shields_deps.h"
#include "sim/docking.h"

#include "client/game_client.h"

namespace halcyra {

bool isShipSystemsControlEnabled(const GameClient*, int32_t) {
    return true;
}

}  // namespace halcyra
