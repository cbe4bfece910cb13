#pragma once
// The own lock list: targets picked and locked, and the pruning of those that left the zone.

#include "sim/flight_controls.h"

namespace halcyra {

struct GameClient;

// Keeps the lock list valid, every frame: empties it on a new contact list, when docked or
// destroyed; drops vanished contacts; clears a selected or menu target that is gone; then tells
// the server the list when it changed. Never fails.
void pruneTargetLocks(GameClient* client);

}  // namespace halcyra
