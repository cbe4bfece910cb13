#pragma once
// Mining: the lasers, their targets and what they bring aboard.

namespace halcyra {

struct GameClient;

void updateMining(GameClient* client, float dt);
// Capacitor per second the assigned mining lasers draw.
float miningLaserDrainRate(const GameClient* client);

}  // namespace halcyra
