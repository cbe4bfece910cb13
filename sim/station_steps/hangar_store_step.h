#pragma once
// The client side of a hangar store in flight: its time-out, the silent store sent again after
// the server asked for a later one, and the server's result with what follows a confirmed store
// (leaving the game or signing out).

namespace halcyra {

struct GameClient;

// Before the server's results of the frame are applied.
void runHangarStoreTimers(GameClient* client, float dt);
// Applies the HangarStoreResults of the frame.
void applyHangarStoreResults(GameClient* client);

}  // namespace halcyra
