#pragma once
// The ESCORT MISSION lobby of the out-of-world screen: the host's difficulty, each pilot's
// temporary ship with its entry price, the pilots and their readiness, what the run costs and
// pays, and the ready and leave rows, drawn from the server's lobby record every frame.

namespace halcyra {

struct GameClient;

void drawEscortLobby(GameClient* client);

}  // namespace halcyra
