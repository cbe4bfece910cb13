/*
 * The result is ignored and the client stays as it was.
 */
#include "sim/pending_results_deps.h"

namespace halcyra {

void applyCargoActionResult(GameClient*, const ActiveShipUpdateMessage&) {}

}  // namespace halcyra
