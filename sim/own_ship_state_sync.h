#pragma once
// The server's OwnShipState taken over: locks, autopilot, the logout, and the autopilot echo.

namespace halcyra {

struct GameClient;

void syncOwnShipState(GameClient* client, float dt);

}  // namespace halcyra
