#pragma once
// The SHIELDS WAITING FOR CLEARANCE box near the top of the view, while armed shields are held
// back until the ship reaches open space.

namespace halcyra {

struct GameClient;

// Whether the notice shows: the own ship alive, its shields armed and waiting for clearance.
bool isShieldClearanceNoticeShown(const GameClient* client);
void drawShieldClearanceNotice(GameClient* client);

}  // namespace halcyra
