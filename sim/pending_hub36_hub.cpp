/*
 * Both page draws do nothing, and the row hit test answers -1 wherever the mouse is.
 */
#include "sim/pending_hub36_hub.h"

#include "client/game_client.h"

namespace halcyra {

void drawShipyardScreen(GameClient*) {}
void drawForgeShop(GameClient*) {}
int32_t itemActionMenuHitTest(const GameClient*) {
    return -1;
}

}  // namespace halcyra
