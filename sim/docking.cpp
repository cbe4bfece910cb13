#include "sim/docking.h"

namespace halcyra {

// Forge docking arrives with docking and station services; until then a docked ship is never at
// a forge.
bool isDockedAtForge(const GameClient*) {
    return false;
}

}  // namespace halcyra
