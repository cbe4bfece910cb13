#pragma once
// The item action menu's entries: what each one does to the chosen item.

namespace halcyra {

struct GameClient;

// Carries out the chosen entry once its blink has run out.
void runItemMenuAction(GameClient* client);

}  // namespace halcyra
