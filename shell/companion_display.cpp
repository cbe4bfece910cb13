#include "shell/companion_display.h"

#include "client/game_client.h"
#include "platform/window/window.h"

namespace halcyra {

bool openCompanionWindow(GameClient* client) {
    // The companion window's screens are not built yet: it does not open.
    (void)client;
    return false;
}

void closeCompanionWindow(GameClient* client, bool byPlayer) {
    CompanionDisplay& companion = client->companion;
    if (companion.window != nullptr) {
        platform::destroyWindow(companion.window);
        companion.window = nullptr;
    }
    if (byPlayer) companion.companionWanted = 0;
}

}  // namespace halcyra
