#include "sim/gun_shots.h"

namespace halcyra {

// Shots arrive with combat.
void stepGunShots(GameClient*, float) {}

}  // namespace halcyra
