#pragma once
// The server's answers to mode requests (space crawl, escort lobby, leave) and the escort lobby
// seen from the out-of-world screens.

namespace halcyra {

struct GameClient;

// Applies the ModeResults of the frame; false when one of them ended the network step.
bool applyModeResults(GameClient* client);
// While the escort lobby is shown: the own ready flag; false when the network step ends here.
bool followEscortLobby(GameClient* client);

}  // namespace halcyra
