/*
 * Returns at once and changes no client state.
 */
#include "sim/pending_frontend_screen_deps.h"

#include "client/game_client.h"
#include "shell/settings.h"

namespace halcyra {

void drawEscortLobby(GameClient*) {}

}  // namespace halcyra
