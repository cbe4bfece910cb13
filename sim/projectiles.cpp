#include "sim/projectiles.h"

namespace halcyra {

// Projectiles and missiles arrive with combat.
void updateMissiles(GameClient*, float) {}
void updateProjectiles(GameClient*, float) {}

}  // namespace halcyra
