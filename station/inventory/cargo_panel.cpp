/*
 * Decides from the client's state whether cargo can be shown, ruling out blocked states before it
 * looks at the open station page.
 */
#include "station/inventory/cargo_panel.h"

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "sim/travel/docking.h"
#include "station/inventory/inventory_list.h"

namespace halcyra {

namespace {

constexpr int32_t kCargoPage = 2;

}  // namespace

bool isCargoPanelAvailable(const GameClient* client) {
    if (client->outOfWorld || client->frontScreen) return false;
    // Comes before the docking tests, so the ship panel's cargo page also counts in flight.
    if (client->shipInfoOpen && client->shipPanelPage == kCargoPage) return true;
    if (!client->docked || isDockedAtTradingOutpost(client) ||
        dockableStructureInRange(client) != nullptr)
        return false;
    if (client->stationPage == kVaultTransferPage) return true;
    return client->stationPage == kCargoPage && !isDockedWithoutShip(client);
}

}  // namespace halcyra
