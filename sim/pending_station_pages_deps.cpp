#include "sim/pending_station_pages_deps.h"

namespace halcyra {

void drawShipyardScreen(GameClient*) {}
void drawForgeShop(GameClient*) {}
void drawShipOverviewTabs(GameClient*, int32_t, std::string_view) {}

}  // namespace halcyra
