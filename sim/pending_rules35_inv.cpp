#include "sim/pending_rules35_inv.h"

namespace halcyra {

void sellCargoItemToShop(GameClient*, int32_t) {}
void releaseAmmoReservation(GameClient*, int32_t) {}
void requestSecureShipIfDocked(GameClient*) {}
bool shipServicesAvailable(const GameClient*) {
    return false;
}
void openCompareIfReplacing(GameClient*, const InventoryEntry&) {}

}  // namespace halcyra
