#pragma once
// Drawing one whole frame of the main window.

namespace halcyra {

struct GameClient;

// Draws the frame in its fixed order of passes; with `present` it ends by showing it.
void drawFrame(GameClient* client, bool present);

// Shows the main window's frame and records the time spent presenting in presentMs.
void presentFrame(GameClient* client);

}  // namespace halcyra
