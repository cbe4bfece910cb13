#pragma once
// Starting the connection to the shared universe from the client's side.

namespace halcyra {

struct GameClient;

// Connects to the server that HALCYRA_SERVER names (or the built-in one) and tells the pilot
// whether the attempt started.
void connectToServer(GameClient* client);

}  // namespace halcyra
