/*
 * The services test answers false for every client, and comparing does nothing.
 */
#include "sim/pending_slot_chooser_deps.h"

namespace halcyra {

bool shipServicesAvailable(const GameClient*) {
    return false;
}
void openCompareIfReplacing(GameClient*, const InventoryEntry&) {}

}  // namespace halcyra
