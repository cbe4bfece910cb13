/*
 * The row list is emptied, so rows from an earlier call do not linger, and the filter class is
 * constant.
 */
#include "sim/pending_market_escort_deps.h"

#include "client/game_client.h"
#include "net/pilot_name.h"

namespace halcyra {

void expandCargoRows(const GameClient*, std::vector<CargoRow>* rows, bool) {
    rows->clear();
}

int32_t inventoryFilterClass(const CargoRow&) {
    return 6;
}

}  // namespace halcyra
