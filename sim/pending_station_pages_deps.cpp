#include "sim/pending_station_pages_deps.h"

namespace halcyra {

void drawShipyardScreen(GameClient*) {}

}  // namespace halcyra
