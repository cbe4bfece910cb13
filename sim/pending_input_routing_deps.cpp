/*
 * Casino input is never taken: the hit test answers -1, a press reports false, and click and back
 * change nothing.
 */
#include "sim/pending_input_routing_deps.h"

#include "client/game_client.h"

namespace halcyra {

int32_t casinoControlAt(const GameClient*, float, float) {
    return -1;
}
bool pressCasinoControl(GameClient*, float, float) {
    return false;
}
void handleCasinoClick(GameClient*, float, float) {}
void casinoBack(GameClient*) {}

}  // namespace halcyra
