#include "sim/front_end_entry.h"

#include "client/game_client.h"
#include "frontend/server_connection.h"
#include "shell/world_reset.h"

namespace halcyra {

// Stand-in, filled in later with the front end's full reset: it only leaves the world and
// starts the connection when asked.
void enterFrontEnd(GameClient* client, bool connect) {
    client->outOfWorld = 1;
    resetLinkInterruptState(client);
    if (connect) connectToServer(client);
}

}  // namespace halcyra
