#pragma once
// Projectiles and homing missiles.

namespace halcyra {

struct GameClient;

void updateMissiles(GameClient* client, float dt);
void updateProjectiles(GameClient* client, float dt);

}  // namespace halcyra
