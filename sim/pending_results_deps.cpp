#include "sim/pending_results_deps.h"

namespace halcyra {

void migrateLegacyHotkeys(GameClient*) {}
void applyCargoActionResult(GameClient*, const ActiveShipUpdateMessage&) {}

}  // namespace halcyra
