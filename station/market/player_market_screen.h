#pragma once
// The panel of the trading outpost's four component tabs (PLAYER MARKET, MY LISTINGS, MY CARGO,
// STATION SHOP): the search and filter row, the page of twelve cells with its pager, the selected
// item's detail and the tab's action. The outpost screen draws the shell around it.
#include <cstdint>

namespace halcyra {

struct GameClient;

void drawPlayerMarket(GameClient* client);

}  // namespace halcyra
