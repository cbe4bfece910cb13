#include "sim/own_ship_state_sync.h"

namespace halcyra {

// Filled in later with the own ship state's take-over.
void syncOwnShipState(GameClient*, float) {}

}  // namespace halcyra
