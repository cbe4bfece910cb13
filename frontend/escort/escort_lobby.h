#pragma once
// frontend/escort/: the escort mission screens out of the world: the lobby, its rows and texts, the
// mission upgrade panel, the checkpoint banner and the result panel. May include: the lower
// libraries and the other game folders (not the shell's top).
//
// The ESCORT MISSION lobby of the out-of-world screen: the host's difficulty, each pilot's
// temporary ship with its entry price, the pilots and their readiness, what the run costs and
// pays, and the ready and leave rows, drawn from the server's lobby record every frame.

namespace halcyra {

struct GameClient;

void drawEscortLobby(GameClient* client);

}  // namespace halcyra
