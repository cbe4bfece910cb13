#include "render/panel_rects.h"

#include "client/game_client.h"

namespace halcyra {

// Filled in with the panel hit tests; until then only the states the client already holds close
// the world to input.
bool worldInputAllowed(const GameClient* client) {
    return !client->outOfWorld && !client->docked && !client->inCasino && !client->spectatorView &&
           client->zoneTransitionState == 0;
}

}  // namespace halcyra
