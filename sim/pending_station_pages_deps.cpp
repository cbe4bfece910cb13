/*
 * Returns at once and leaves the client unchanged.
 */
#include "sim/pending_station_pages_deps.h"

namespace halcyra {

void drawForgeShop(GameClient*) {}

}  // namespace halcyra
