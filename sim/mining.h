#pragma once
// Mining: the lasers, their targets and what they bring aboard.

namespace halcyra {

struct GameClient;
struct WorldObstacle;

void updateMining(GameClient* client, float dt);
// Capacitor per second the assigned mining lasers draw.
float miningLaserDrainRate(const GameClient* client);

// A rock or wreck shot to pieces: it leaves the zone and drops what it held.
void destroyObstacle(GameClient* client, WorldObstacle& obstacle);

}  // namespace halcyra
