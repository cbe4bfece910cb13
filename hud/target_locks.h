#pragma once
// The own lock list: targets picked and locked, and the pruning of those that left the zone.

namespace halcyra {

struct GameClient;

// Drops locks on contacts that no longer exist.
void pruneTargetLocks(GameClient* client);

}  // namespace halcyra
