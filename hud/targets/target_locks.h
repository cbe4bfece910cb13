#pragma once
// The own lock list: targets picked and locked, and the pruning of those that left the zone.

#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

// Keeps the lock list valid, every frame: empties it (with the selection, the menu target, the
// list scroll and the confirmed faction attack) on a new contact list, when docked, spectating or
// destroyed; drops vanished contacts and a selection that is no longer locked; tells the server
// the list when it changed; closes the menu on a contact that is gone or while world input is
// shut; keeps the target list's scroll within its rows. Safe to call any number of times.
void pruneTargetLocks(GameClient* client);

}  // namespace halcyra
