/*
 * Checks for an open companion window and, unless `evenWhenHidden` is set, for one that is visible
 * and not minimised.
 */
#include "hud/companion_frame.h"

#include "client/game_client.h"
#include "platform/window/window.h"

namespace halcyra {

void drawCompanionWindow(GameClient* client, bool evenWhenHidden) {
    platform::Window* window = client->companion.window;
    if (window == nullptr) return;
    if (!evenWhenHidden &&
        (!platform::isWindowVisible(window) || platform::isWindowMinimized(window)))
        return;
}

}  // namespace halcyra
