#pragma once
// The own ship as the server restores or restates it.
#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;

// Applies a ship record the server restored, keeping the own ship where it is.
void applyServerShipSnapshot(GameClient* client, const ShipRecord& ship);

}  // namespace halcyra
