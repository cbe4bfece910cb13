/*
 * Decides from the network and travel state whether the client is in a surface system, and answers
 * location queries with an empty list.
 */
#include "sim/pending_travel_nav_deps.h"

#include "client/game_client.h"

namespace halcyra {

bool isInSurfaceSystem(const GameClient* client) {
    const NetworkClient& network = client->network;
    if (!client->networkStarted || !network.isOnline()) return false;
    const ZoneLayout* layout = network.zoneLayout();
    // The null test must come first, because the zone class is read through the pointer.
    return layout != nullptr && layout->zoneClass == 2 && client->riftDepth == 0 &&
           client->zoneTransitionState == 0;
}

std::vector<LocationEntry> buildLocationList(const GameClient*) {
    return {};
}

}  // namespace halcyra
