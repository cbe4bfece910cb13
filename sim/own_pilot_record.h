#pragma once
// The own-pilot record of the server: the own ship reconciled with the server's pose.

namespace halcyra {

struct GameClient;

// The network step's own-ship reconciliation block.
void applyOwnPilotRecord(GameClient* client, float dt);

}  // namespace halcyra
