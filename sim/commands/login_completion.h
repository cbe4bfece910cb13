#pragma once
// The login screen driven by the server's login result: a dropped connection, the automatic
// passkey login, refusals marked on the form, and everything that follows a verified login.

namespace halcyra {

struct GameClient;

// Runs while the front end shows the login or pilot-creation screens.
void runLoginStep(GameClient* client);

}  // namespace halcyra
