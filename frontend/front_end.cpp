#include "frontend/front_end.h"

#include "client/game_client.h"

namespace halcyra {

// Filled in later with the front end: only the out-of-world flag is set.
void enterFrontEnd(GameClient* client, bool) {
    client->outOfWorld = 1;
}

}  // namespace halcyra
