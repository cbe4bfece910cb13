/*
 * Answers where a docked ship lies from the client's flags, own position and pilot storage,
 * without changing anything.
 */
#include "sim/docking.h"

#include "client/game_client.h"
#include "hud/station_proximity.h"
#include "sim/pending_command_deps.h"
#include "sim/zone_bounds.h"

namespace halcyra {

bool isDockedAtForge(const GameClient* client) {
    // A radius of zero means there is no forge to be docked at.
    if (!client->docked || client->escortMode || client->inAlienWreckageField ||
        client->trainingArenaActive || !(client->forgeDockRadius > 0))
        return false;
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, client->forgeDockPoint);
    return d.x * d.x + d.y * d.y <= client->forgeDockRadius * client->forgeDockRadius;
}

bool isDockedAtForgeOrNexus(const GameClient* client) {
    return isDockedAtNexus(client) || isDockedAtForge(client);
}

// Storage must have arrived first; until then an active ship id of 0 proves nothing.
bool isDockedWithoutShip(const GameClient* client) {
    return client->docked && !client->escortMode && !isDockedAtTradingOutpost(client) &&
           dockableStructureInRange(client) == nullptr && client->pilotStorageReceived &&
           client->pilotStorage.activeShipId == 0;
}

}  // namespace halcyra
