#pragma once
// Mining: the lasers, their targets and what they bring aboard.

#include <cstddef>
#include <cstdint>

namespace halcyra {

struct GameClient;
struct WorldObstacle;

// One mining laser's work: the asteroid it cuts (0 idle) and how far the cut has come.
struct MiningLaserState {
    uint32_t asteroidId = 0;
    float progress = 0;
    float cycleTimer = 0;
};

void updateMining(GameClient* client, float dt);
// Capacitor per second the assigned mining lasers draw.
float miningLaserDrainRate(const GameClient* client);

// Mining can be shown and used: in the world, not docked, the own ship alive, no transfer
// running and a MINING LASERS module fitted.
bool isMiningAvailable(const GameClient* client);
// `slot` lies within the hull's slot count and holds a present MINING LASERS module.
bool isFittedMiningLaser(const GameClient* client, size_t slot);
// The first slot within the hull's slot count holding a present MINING LASERS module that cuts
// no asteroid; -1 when none does.
int32_t findIdleMiningLaserSlot(const GameClient* client);

// A rock or wreck shot to pieces: it leaves the zone and drops what it held.
void destroyObstacle(GameClient* client, WorldObstacle& obstacle);

}  // namespace halcyra
