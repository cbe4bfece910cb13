#pragma once
// Stand-ins for the ship pages the details page hands over to before they are built: the full
// category page and the calculations panel of a hovered card. Each draws nothing.
#include <cstdint>

namespace halcyra {

struct GameClient;

void drawShipCalculationsPopup(GameClient* client, int32_t category);

}  // namespace halcyra
