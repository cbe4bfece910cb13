#pragma once
// The market's and the faction forge's per-frame steps: the forge's warnings to the pilot and the
// local market listing kept fresh at the trading outpost with the market and sale answers. The
// docked screens only draw what these steps store.
#include <cstdint>
#include <string>

#include "net/requests/station_requests.h"

namespace halcyra {

struct GameClient;

void updateForgeWarnings(GameClient* client);
void updateMarket(GameClient* client, float dt);

// The market query as the market screen first shows it: no filters, no item.
MarketOrderImage blankMarketOrder();

}  // namespace halcyra
