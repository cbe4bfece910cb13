#pragma once
// The panel that ends an escort mission: delivered or failed and why, what the entry and the
// rental cost, what the run paid and the net, whether the wallet is updated yet, and the return
// to the main ship. The composer draws it over the last picture of the run.

namespace halcyra {

struct GameClient;

// Draws nothing until the server's mission record is held.
void drawMissionResult(GameClient* client);

}  // namespace halcyra
