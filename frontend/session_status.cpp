#include "frontend/session_status.h"

#include <span>

#include "client/game_client.h"
#include "rules/byte_codec.h"

namespace halcyra {

NavigationReport serverNavigationReport(const GameClient* client) {
    const std::span<const uint8_t, kMessageImageSize<MessageType::NavigationState>> image(
        client->network.navigationState());
    return {loadU32<12>(image), loadU8<16>(image)};
}

bool isPilotSessionActive(const GameClient* client) {
    if (!client->networkStarted) return false;
    if (client->serverNavigationActive) return true;
    const NavigationReport r = serverNavigationReport(client);
    return r.zoneInstance == client->zoneInstanceId && r.state != 0;
}

bool isPilotShipLaunched(const GameClient* client) {
    return isPilotSessionActive(client) && serverNavigationReport(client).state > 1;
}

}  // namespace halcyra
