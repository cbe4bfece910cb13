#pragma once
// Stand-ins for functions that other work in progress provides; removed when that work lands.
#include <cstdint>

namespace halcyra {

struct GameClient;

// Secures the active ship in the hangar after a fitting change when docked at a berth.
void requestSecureShipIfDocked(GameClient* client);
// The fingerprint of the sale candidate, 0 when it is gone.
uint64_t saleSelectionHash(const GameClient* client);

}  // namespace halcyra
