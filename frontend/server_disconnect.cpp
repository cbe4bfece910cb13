#include "frontend/server_disconnect.h"

namespace halcyra {

// Filled in later with the connection screens.
void handleServerDisconnect(GameClient*) {}

}  // namespace halcyra
