#pragma once
// Reports a connection the server or the link ended, once per end, from the status snapshot.

namespace halcyra {

struct GameClient;

// Per frame: compares the network client's disconnect count with the one last seen.
void handleServerDisconnect(GameClient* client);

}  // namespace halcyra
