#pragma once
// Stand-ins for what the hangar screen calls before its owners land: the shipyard and forge shop
// pages and the item action menu's row hit test.
#include <cstdint>

namespace halcyra {

struct GameClient;

void drawShipyardScreen(GameClient* client);
void drawForgeShop(GameClient* client);
// The item action menu row under the mouse, -1 none.
int32_t itemActionMenuHitTest(const GameClient* client);

}  // namespace halcyra
