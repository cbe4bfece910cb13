/*
 * Asks the network client for the table image first, so a null image returns before the decoder
 * can touch `out`.
 */
#include "frontend/casino/casino_table_read.h"

#include "client/game_client.h"

namespace halcyra {

bool readCasinoTable(const GameClient* client, CasinoTableView& out) {
    const auto* image = client->network.casinoTableNow();
    if (image == nullptr) return false;
    decodeCasinoTable(std::span<const uint8_t, kCasinoTableSize>(*image), out);
    return true;
}

}  // namespace halcyra
