#pragma once
// The server's updates of the active ship and the results of installs and recycling.

namespace halcyra {

struct GameClient;

void applyFittingResults(GameClient* client);

}  // namespace halcyra
