#pragma once
// Stand-ins for what the vault and cargo pages call of the ship overview chrome and the page
// chrome until those are built: they draw nothing.

#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

void drawShipOverviewTabs(GameClient* client, int32_t id, std::string_view label);
void drawShipRequiredPlaceholder(GameClient* client);

}  // namespace halcyra
