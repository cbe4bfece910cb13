#pragma once
// The row of docked commands along the bottom of every docked screen: UNDOCK, LOG OUT and SQUAD.
// Its rectangles and rules live with the input routing's (sim/travel/dock_buttons.h).

namespace halcyra {

struct GameClient;

void drawDockedCommandBar(GameClient* client);

}  // namespace halcyra
