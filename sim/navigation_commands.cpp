/*
 * A chain of early refusals decides whether a navigation command may be given now; a single
 * failing condition is enough.
 */
#include "sim/navigation_commands.h"

#include "client/game_client.h"
#include "frontend/session_status.h"

namespace halcyra {

bool canUseNavigation(const GameClient* client, bool allowDuringJump) {
    if (!client->entities[0].alive || client->docked || client->spectatorView) return false;
    if (client->outOfWorld || client->frontScreen || client->inAlienWreckageField) return false;
    if (!allowDuringJump && isPilotSessionActive(client)) return false;
    if (client->zoneTransitionState != 0) return false;
    // Local play, where the network was not started, skips this test; otherwise both conditions
    // must hold.
    if (client->networkStarted && (!client->network.isOnline() || !client->network.isZoneActive()))
        return false;
    return true;
}

void clearNavigationTarget(GameClient*) {}

}  // namespace halcyra
