#pragma once
// What a click on the docked station pages does: the item action menu's rows, the tab strip, the
// cargo and vault grids with their buttons, the HANGAR page's unlock button, pager and cards, and
// the SHIPYARD page's groups, class cards and build and commission buttons.
#include <cstdint>

namespace halcyra {

struct GameClient;

// The click handler of the station pages while docked.
void handleHangarShipyardClick(GameClient* client, float x, float y);
// The cargo page (2) only; with `store` the DEPOSIT ALL CARGO button is live.
void handleHangarListClick(GameClient* client, int32_t page, float x, float y, bool store);

}  // namespace halcyra
