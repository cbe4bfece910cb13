#pragma once
// How good the link to the game server is, for the link displays: 0 good, 1 degraded, 2 poor.
// Judged on the connection figures with hysteresis, so a single slow packet does not flicker it.

namespace halcyra {

struct GameClient;

void updateLinkQuality(GameClient* client, float dt);

}  // namespace halcyra
