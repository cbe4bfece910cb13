#include "sim/fitting_results.h"

namespace halcyra {

// Filled in later with the fitting results.
void applyFittingResults(GameClient*) {}

}  // namespace halcyra
