#include "hud/target_locks.h"

namespace halcyra {

// Target locks arrive with combat; until then there is nothing to prune.
void pruneTargetLocks(GameClient*) {}

}  // namespace halcyra
