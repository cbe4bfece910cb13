#pragma once
// Stand-ins for the station pages the docked hub shows before they are built: the shipyard and the
// forge shop. Each draws nothing.
#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

void drawForgeShop(GameClient* client);

}  // namespace halcyra
