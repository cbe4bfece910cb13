/*
 * Two yes/no gates that read the client state and change nothing. Both first refuse while a screen
 * covers the flight view, then test the zone.
 */
#include "hud/nav/travel_gates.h"

#include "client/game_client.h"
#include "hud/chart/location_list.h"

namespace halcyra {
namespace {

constexpr int32_t kLastLayerZone = 6;

bool isScreenOverFlightView(const GameClient* client) {
    return client->outOfWorld || client->frontScreen || client->frontEndTransition ||
           client->docked || client->shipInfoOpen || client->inCasino || client->astronavOpen;
}

}  // namespace

bool isAstronavAvailable(const GameClient* client) {
    return !isScreenOverFlightView(client) && client->entities[0].alive &&
           isInSurfaceSystem(client) && client->currentZoneKind <= kLastLayerZone;
}

bool canEscapeRift(const GameClient* client) {
    if (isScreenOverFlightView(client) || client->inAlienWreckageField) return false;
    if (!client->networkStarted || !client->network.isOnline()) return false;
    // The layout can be null, so that is tested before levelLow is read; a levelLow of 0 gives
    // false.
    const ZoneLayout* layout = currentZoneLayout(client);
    return layout != nullptr && layout->levelLow > 0 && client->currentZoneKind <= kLastLayerZone;
}

}  // namespace halcyra
