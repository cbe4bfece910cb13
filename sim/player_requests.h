#pragma once
// The pilot's commands that reach the server: each checks the client state, calls one sender of
// the network client and keeps what the answer needs.

namespace halcyra {

struct GameClient;

// Cancels a server-side navigation this client started or the server reports as pending, and
// forgets that one was started.
void cancelPendingNavigation(GameClient* client);

}  // namespace halcyra
