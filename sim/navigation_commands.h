#pragma once
// The pilot's navigation commands: when they may be given, and the navigation target they set.

namespace halcyra {

struct GameClient;

// Whether a navigation command may be given now. With `allowDuringJump` a command is also taken
// while the server is navigating the ship.
bool canUseNavigation(const GameClient* client, bool allowDuringJump);

// Clears the waypoint the pilot navigates to. Filled in with the waypoints.
void clearNavigationTarget(GameClient* client);

}  // namespace halcyra
