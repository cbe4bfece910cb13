#include "sim/pending_rules35_forge.h"

#include "client/game_client.h"
#include "rules/ship_record.h"
#include "station/active_ship_record.h"

namespace halcyra {

void requestSecureShipIfDocked(GameClient*) {}

// The cash sale's answer when its candidate is still in place; nothing else is a candidate yet.
uint64_t saleSelectionHash(const GameClient* client) {
    if (!client->cashSaleMode) return 0;
    ShipRecord record;
    return buildActiveShipRecord(client, record).cargoHash();
}

}  // namespace halcyra
