#pragma once
// The sale of one cargo stack to the NPC shop of the faction forge or trading outpost the ship is
// docked at: the price the shop pays and the prepared market order the sale confirmation sends.

#include <cstdint>

namespace halcyra {

struct GameClient;

// Prepares the sale of cargo stack `cargoIndex` and opens the sale confirmation, or posts why the
// shop will not buy it. Nothing happens while a sale or market order awaits its answer, away from
// a shop, or for an index outside the cargo. Nothing is sent and nothing aboard changes here.
void sellCargoItemToShop(GameClient* client, int32_t cargoIndex);

}  // namespace halcyra
