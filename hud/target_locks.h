#pragma once
// The own lock list: targets picked and locked, and the pruning of those that left the zone.

#include "sim/flight_controls.h"

namespace halcyra {

struct GameClient;

// Drops locks on contacts that no longer exist.
void pruneTargetLocks(GameClient* client);

// Whether the own lock list holds the contact (same id and kind).
bool isLockedContact(const GameClient* client, ContactRef contact);

}  // namespace halcyra
