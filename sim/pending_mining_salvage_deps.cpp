/*
 * Tests the mouse position against the HUD panels and resets the salvage container's state in the
 * client.
 */
#include "sim/pending_mining_salvage_deps.h"

#include "client/game_client.h"
#include "render/panel_rects.h"

namespace halcyra {

bool pointerOverHud(const GameClient* client) {
    return isOverHudPanel(client, static_cast<float>(client->mouseX),
                          static_cast<float>(client->mouseY));
}

void closeContainerPanel(GameClient* client) {
    // The window flag and the request fields are cleared together, so no request row or age
    // outlives the window.
    client->containerWindowOpen = 0;
    client->containerTakeAll = 0;
    client->containerRequestPending = 0;
    client->containerRequestRow = 0;
    client->containerRequestAge = 0;
}

}  // namespace halcyra
