#include "sim/mining.h"

#include "sim/zone_objects.h"

namespace halcyra {

// Mining arrives with the server events and travel work; until then no laser runs or draws.
void updateMining(GameClient*, float) {}
float miningLaserDrainRate(const GameClient*) {
    return 0;
}

// Filled in with mining: until then a destroyed rock only leaves the zone, without drops.
void destroyObstacle(GameClient*, WorldObstacle& obstacle) {
    obstacle.active = 0;
}

}  // namespace halcyra
