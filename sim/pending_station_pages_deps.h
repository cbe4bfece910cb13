#pragma once
// Stand-in for the SHIPYARD page the docked hub shows before it is built: it draws nothing.
#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

void drawShipyardScreen(GameClient* client);

}  // namespace halcyra
