#pragma once
// The own ship as the server restores or restates it.
#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;

// Unpacks a whole ship record into the live state, the inverse of the active ship record the
// station builds. `arriveDocked` is set for a ship the pilot uplink restored: it arrives docked
// and at rest. Otherwise (a fitting result, a released reservation) the ship keeps its place,
// its velocity and the docked screen it showed.
void applyServerShipSnapshot(GameClient* client, const ShipRecord& ship, bool arriveDocked);

// The hold becomes the record's cargo stacks, in order, each marked present.
void replaceCargoFromRecord(GameClient* client, const ShipRecord& ship);

}  // namespace halcyra
