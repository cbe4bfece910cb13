#pragma once
// The pilot's commands that reach the server: each checks the client state, calls one sender of
// the network client and keeps what the answer needs.

namespace halcyra {

struct GameClient;

// Cancels a server-side navigation this client started or the server reports as pending, and
// forgets that one was started.
void cancelPendingNavigation(GameClient* client);

// Sends the active ship to the hangar; silent stores post nothing, and the flags say what
// follows a confirmed store.
void storeShipInHangar(GameClient* client, bool exitAfter, bool silent, bool signOutAfter);

}  // namespace halcyra
