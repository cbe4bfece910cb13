#pragma once
// station/transactions/: docked transactions: the account starbase, shop sales and their
// confirmation, installs, hardpoint swaps and drive refits. May include: the lower libraries and
// the other game folders (not the shell's top).
//
// The account starbase: vault moves, resource loads and deposits, recycling and the ship
// transactions the docked screens request. The server owns the vault, so every transaction is a
// request; offline there is no account starbase.

#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

// Sends transaction `code` when online and tells the pilot how it went; true when sent.
bool requestStarbaseTransaction(GameClient* client, uint8_t code, uint16_t index, uint16_t amount,
                                std::string_view shipName);

}  // namespace halcyra
