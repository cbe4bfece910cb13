#include "sim/market_forge_steps.h"

namespace halcyra {

// The market and the forge arrive with the server events and travel work.
void updateForgeWarnings(GameClient*) {}
void updateMarket(GameClient*, float) {}
void updateForgeJobStatus(GameClient*, float) {}

}  // namespace halcyra
