#pragma once
// Back to the pilot-login-required state: server navigation cancelled, autopilot and session
// cleared, the connection dropped, the window title reset, status "PILOT LOGIN REQUIRED".

namespace halcyra {

struct GameClient;

void requireLogin(GameClient* client);

}  // namespace halcyra
