#pragma once
// Whether the cargo panel and its item actions are available.

namespace halcyra {

struct GameClient;

// Until the inventory panels exist nothing shows the cargo panel: always false.
bool isCargoPanelAvailable(const GameClient* client);

}  // namespace halcyra
