/*
 * Works out where the ship is docked from the docked flag, the client's modes and the own ship's
 * wrapped distance to each dock point, and maps a click to a station tab. Nothing is stored: each
 * call reads the client's state afresh, so answers change as soon as that state does.
 */
#include "sim/travel/docking.h"

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "render/ui/ui_layout.h"
#include "sim/zones/zone_bounds.h"
#include "station/hangar/station_tabs.h"

namespace halcyra {

bool isDockedAtForge(const GameClient* client) {
    // A forge radius that is not positive means there is no forge to dock at. Without this test a
    // radius of 0 would still match a ship exactly on the point.
    if (!client->docked || client->escortMode || client->inAlienWreckageField ||
        client->trainingArenaActive || !(client->forgeDockRadius > 0))
        return false;
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, client->forgeDockPoint);
    return d.x * d.x + d.y * d.y <= client->forgeDockRadius * client->forgeDockRadius;
}

bool isDockedAtNexus(const GameClient* client) {
    if (!client->docked || client->escortMode || client->inAlienWreckageField ||
        client->trainingArenaActive)
        return false;
    // Other sites come first: a ship at a depot inside the Nexus radius is not docked at the
    // Nexus.
    if (dockableStructureInRange(client) != nullptr || isNearTradingOutpost(client)) return false;
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, client->nexusDockPoint);
    return d.x * d.x + d.y * d.y <= client->nexusDockRadius * client->nexusDockRadius;
}

bool isDockedAtForgeOrNexus(const GameClient* client) {
    return isDockedAtNexus(client) || isDockedAtForge(client);
}

bool isDockedWithoutShip(const GameClient* client) {
    // The storage must have been received, otherwise an id of 0 would be mistaken for an empty
    // berth.
    return client->docked && !client->escortMode && !isDockedAtTradingOutpost(client) &&
           dockableStructureInRange(client) == nullptr && client->pilotStorageReceived &&
           client->pilotStorage.activeShipId == 0;
}

int32_t hitTestDockMenu(const GameClient* client, float x, float y) {
    if (!client->docked || client->escortMode || isDockedAtTradingOutpost(client) ||
        dockableStructureInRange(client) != nullptr)
        return -1;
    const PanelLayout layout = computePanelLayout(client);
    for (int32_t tab = 0; tab < kStationTabCount; ++tab) {
        // A tab the strip does not offer here has no cell.
        const UiRect cell = availableStationTabs(client, tab, layout);
        // The size test keeps an empty cell from matching, however rectContains treats edges.
        if (cell.width > 0 && cell.height > 0 && rectContains(cell, x, y)) return tab;
    }
    return -1;
}

}  // namespace halcyra
