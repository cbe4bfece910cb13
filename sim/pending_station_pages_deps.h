#pragma once
// Stand-ins for the station pages the docked hub shows before they are built: the shipyard, the
// forge shop and the ship overview's tabs. Each draws nothing.
#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

void drawShipyardScreen(GameClient* client);
void drawForgeShop(GameClient* client);
void drawShipOverviewTabs(GameClient* client, int32_t id, std::string_view label);

}  // namespace halcyra
