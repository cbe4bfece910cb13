#pragma once
// The FORGE SHOP page drawn inside the docked hub: the forge's stock grid under its category
// tabs, the selected offer's card, its price, what the purchase does, why it cannot be bought and
// the purchase button. The rectangles are those of forge_shop_layout.h, which the clicks use.

namespace halcyra {

struct GameClient;

void drawForgeShop(GameClient* client);

}  // namespace halcyra
