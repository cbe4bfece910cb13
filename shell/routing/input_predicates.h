#pragma once
// The input questions the window procedure, the screens and the flight controls share.

namespace halcyra {

struct GameClient;

// Whether a key is held for flight: the main window has the keyboard and no screen that takes
// the keys for itself (spectator view, guides, charts, failure and out-of-world screens, text
// entry, game menu, ship panel, casino) is up.
bool isKeyHeld(const GameClient* client, int virtualKey);

}  // namespace halcyra
