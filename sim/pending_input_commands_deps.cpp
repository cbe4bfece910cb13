/*
 * Closing is a no-op here: no client state changes.
 */
#include "sim/pending_input_commands_deps.h"

#include "client/game_client.h"

namespace halcyra {

void closeSlotChooser(GameClient*) {}

}  // namespace halcyra
