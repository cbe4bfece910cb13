/*
 * Securing and comparing change nothing, and the services test answers false whether docked or
 * not.
 */
#include "sim/pending_rules35_inv.h"

namespace halcyra {

void requestSecureShipIfDocked(GameClient*) {}
bool shipServicesAvailable(const GameClient*) {
    return false;
}
void openCompareIfReplacing(GameClient*, const InventoryEntry&) {}

}  // namespace halcyra
