#include "hud/nav/travel_gates.h"

#include "client/game_client.h"

namespace halcyra {
namespace {

constexpr int32_t kLastLayerZone = 6;
constexpr uint8_t kSurfaceSystemClass = 2;

// The held layout when it describes the zone instance the client is in.
const ZoneLayout* currentLayout(const GameClient* client) {
    if (!client->networkStarted || !client->network.isOnline()) return nullptr;
    const ZoneLayout* layout = client->network.zoneLayout();
    return layout != nullptr && layout->instanceId == client->zoneInstanceId ? layout : nullptr;
}

bool isScreenOverFlightView(const GameClient* client) {
    return client->outOfWorld || client->frontScreen || client->frontEndTransition ||
           client->docked || client->shipInfoOpen || client->inCasino || client->astronavOpen;
}

}  // namespace

bool isAstronavAvailable(const GameClient* client) {
    if (isScreenOverFlightView(client) || client->escortInstance || client->inAlienWreckageField ||
        !client->entities[0].alive)
        return false;
    const ZoneLayout* layout = currentLayout(client);
    return layout != nullptr && layout->zoneClass == kSurfaceSystemClass && layout->levelLow == 0 &&
           client->currentZoneKind <= kLastLayerZone;
}

bool canEscapeRift(const GameClient* client) {
    if (isScreenOverFlightView(client) || client->inAlienWreckageField) return false;
    const ZoneLayout* layout = currentLayout(client);
    return layout != nullptr && layout->levelLow > 0 && client->currentZoneKind <= kLastLayerZone;
}

}  // namespace halcyra
