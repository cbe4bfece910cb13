#include "sim/mining.h"

namespace halcyra {

// Mining arrives with the server events and travel work; until then no laser runs or draws.
void updateMining(GameClient*, float) {}
float miningLaserDrainRate(const GameClient*) {
    return 0;
}

}  // namespace halcyra
