#pragma once
// The out-of-world front end.

namespace halcyra {

struct GameClient;

// Resets the session and interface state to the login form and, when asked, starts the
// connection.
void enterFrontEnd(GameClient* client, bool connect);

}  // namespace halcyra
