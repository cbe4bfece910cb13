#pragma once
// Gun shots in flight: their movement, hits and removal.

namespace halcyra {

struct GameClient;

void stepGunShots(GameClient* client, float dt);

}  // namespace halcyra
