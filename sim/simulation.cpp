#include "sim/simulation.h"

#include "client/game_client.h"
#include "shell/window_title.h"

namespace halcyra {

void simulateFrame(GameClient* client, float dt) {
    (void)dt;
    refreshWindowTitle(client);
}

}  // namespace halcyra
