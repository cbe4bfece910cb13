#pragma once
// The panel of the trading outpost's four component tabs (PLAYER MARKET, MY LISTINGS, MY CARGO,
// STATION SHOP): the search and filter row, the page of twelve cells with its pager, the selected
// item's detail and the tab's action. The outpost screen draws the shell around it.
#include <cstdint>

namespace halcyra {

struct GameClient;

void drawPlayerMarket(GameClient* client);

// What the grid pages through on the current tab: the entry count and the page shown.
struct MarketGridPages {
    uint32_t entries = 0;
    uint32_t page = 0;
    uint32_t pageCount = 1;  // max(1, (entries + 11) / 12)
};
MarketGridPages marketGridPages(const GameClient* client);

}  // namespace halcyra
