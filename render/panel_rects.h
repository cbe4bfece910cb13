#pragma once
// Panel rectangles and hit tests shared by drawing and input.

namespace halcyra {

struct GameClient;

// Whether world and flight input (keys and clicks) may act now: not while a modal screen,
// dialog, transfer, docked screen, the casino or the spectator view is up.
bool worldInputAllowed(const GameClient* client);

}  // namespace halcyra
