#pragma once
// Operations the player commands call whose owners are not in the tree yet: the dock button's
// test, panel closers, the Nexus docking test and the casino exit.
// Each does what its callers need today in its simplest sound form.

namespace halcyra {

struct GameClient;

// Leaves the casino screen: tells the server, stops the ship and says goodbye.
void leaveCasino(GameClient* client);

}  // namespace halcyra
