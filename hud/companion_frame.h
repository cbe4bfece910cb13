#pragma once
// hud/: the in-flight HUD, comms and charts, and the companion window's frame.
// May include: client/, the other game folders and the shell's services, the lower libraries.
//
// Drawing the companion window on the second display.

namespace halcyra {

struct GameClient;

// Draws and presents the companion window when it is open; with `evenWhenHidden` false it is
// skipped while the window is hidden or minimised.
void drawCompanionWindow(GameClient* client, bool evenWhenHidden);

}  // namespace halcyra
