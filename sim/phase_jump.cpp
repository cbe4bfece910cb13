#include "sim/phase_jump.h"

namespace halcyra {

// Phase jumps arrive with the server events and travel work; until then none is ever under way.
void phaseJumpStep(GameClient*, float) {}

}  // namespace halcyra
