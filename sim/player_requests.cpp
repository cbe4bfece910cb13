/*
 * Cancels server navigation with a single command and clears the local flag; the hangar store call
 * does nothing.
 */
#include "sim/player_requests.h"

#include <cstdint>

#include "client/game_client.h"
#include "frontend/session_status.h"

namespace halcyra {

namespace {

constexpr uint8_t kNavigationCancel = 1;
constexpr uint8_t kNavigationPending = 1;

}  // namespace

void cancelPendingNavigation(GameClient* client) {
    // Either sign is enough: the server's report can be pending while the local flag is clear.
    if (client->serverNavigationActive ||
        serverNavigationReport(client).state == kNavigationPending)
        client->network.sendNavigationCommand(0, kNavigationCancel, 0, 0.0f, 0.0f);
    // Cleared whether or not a command was sent.
    client->serverNavigationActive = 0;
}

// Filled in later with the hangar store request.
void storeShipInHangar(GameClient*, bool, bool, bool) {}

}  // namespace halcyra
