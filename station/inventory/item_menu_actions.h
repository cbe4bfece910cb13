#pragma once
// The item action menu's entries: what each one does to the chosen item. Every action is a
// request (or opens the recycle confirmation); the server's answer changes the items.

namespace halcyra {

struct GameClient;

// Carries out the chosen action of the open menu, then closes the menu.
void runItemMenuAction(GameClient* client);

}  // namespace halcyra
