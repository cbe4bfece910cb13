#include "shell/world_reset.h"

namespace halcyra {

// Filled in with the world reset; until then zone changes leave the ship's motion as it was.
void haltOwnShip(GameClient*) {}

}  // namespace halcyra
