#pragma once
// station/: the docked services screens and the active ship they manage.
// May include: client/, the other game folders and the shell's services, the lower libraries.
//
// The active ship as one packed record, built from the live client state.

#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;

// Fills `out` with the active ship. Filled in with the active ship's state; until then the stock
// record of the active hull class.
void buildActiveShipRecord(const GameClient* client, ShipRecord& out);

}  // namespace halcyra
