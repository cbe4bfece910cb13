#include "hud/target_locks.h"

namespace halcyra {

// Target locks arrive with combat; until then there is nothing to prune.
void pruneTargetLocks(GameClient*) {}

// Filled in with target locking: until then nothing is locked.
bool isLockedContact(const GameClient*, ContactRef) {
    return false;
}

}  // namespace halcyra
