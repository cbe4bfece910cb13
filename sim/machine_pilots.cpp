#include "sim/machine_pilots.h"

namespace halcyra {

// Machine pilots arrive with combat; until then they drift where the movement step takes them.
void stepMachinePilots(GameClient*, float) {}

}  // namespace halcyra
