#include "sim/server_ship_snapshot.h"

namespace halcyra {

// Filled in later with the own ship's server updates.
void applyServerShipSnapshot(GameClient*, const ShipRecord&) {}

}  // namespace halcyra
