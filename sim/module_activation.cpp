#include "sim/module_activation.h"

namespace halcyra {

// Harmonic fields come with module activation; until then no position lies in one.
bool isInHarmonicField(const GameClient*, WorldPoint) {
    return false;
}

}  // namespace halcyra
