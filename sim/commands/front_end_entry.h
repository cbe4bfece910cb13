#pragma once
// Entering the out-of-world front end (the login form), with or without connecting.

namespace halcyra {

struct GameClient;

void enterFrontEnd(GameClient* client, bool connect);

}  // namespace halcyra
