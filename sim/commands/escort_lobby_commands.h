#pragma once
// The keys of the out-of-world screens (login, mode lobby, escort lobby), the mode lobby's
// confirm and the pilot name editor's commit.
#include <cstdint>

namespace halcyra {

struct GameClient;

// Acts only out of the world, by front-end state.
void runLobbyCommand(GameClient* client, int virtualKey);
// The mode lobby's confirm: joins the escort lobby (choice 1) or deploys to the space crawl (0).
void selectModeAndConfirm(GameClient* client);
// Normalises the edited pilot name and closes the editor when the name is acceptable.
bool commitPilotName(GameClient* client);

}  // namespace halcyra
