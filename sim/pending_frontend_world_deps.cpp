/*
 * Both hit tests ignore the client and the point and answer -1, so every position counts as a
 * miss.
 */
#include "sim/pending_frontend_world_deps.h"

#include "client/game_client.h"
#include "client/text_field.h"
#include "hud/pilot_guide.h"

namespace halcyra {

int32_t inventoryActionMenuHitTest(const GameClient*, float, float) {
    return -1;
}

int32_t hitTestCargoFilterDropdown(const GameClient*, float, float) {
    return -1;
}

}  // namespace halcyra
