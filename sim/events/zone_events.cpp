#include "sim/events/zone_events.h"

#include "client/game_client.h"
#include "hud/comms/comms_channels.h"
#include "net/messages/zone_layout.h"
#include "sim/collision/terrain_contact.h"
#include "sim/events/network_step.h"
#include "sim/flight/navigation_commands.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/zones/snapshot_objects.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// A layout without a NEXUS or a faction forge leaves them out of every reach.
constexpr WorldPoint kNoStation{10000000.0f, 10000000.0f};
constexpr float kDefaultNexusRadius = 190.0f;
constexpr uint8_t kEscortZoneClass = 1;
// Site kinds the world keeps a copy of.
constexpr uint8_t kNexusSite = 1;
constexpr uint8_t kConvoyCheckpointSite = 3;
constexpr uint8_t kEscortPickupSite = 4;
constexpr uint8_t kEscortDeliverySite = 5;
constexpr uint8_t kAsteroidBeltSite = 12;
constexpr uint8_t kTradingOutpostSite = 13;
constexpr uint8_t kFactionForgeSite = 19;

// Builds the world afresh for a layout of another instance or layout id.
void adoptZoneLayout(GameClient* client, const ZoneLayout& layout) {
    clearCorrectionOffset(client);
    client->escortInstance = layout.zoneClass == kEscortZoneClass ? 1 : 0;
    // A rift's layout carries its depth as its level; every other zone's levels are 0.
    client->riftDepth = layout.levelLow;
    zoneBounds = zoneBoundsFromLayout(layout);
    for (size_t slot = 1; slot < client->entities.size(); ++slot)
        client->entities[slot].alive = 0;
    client->terrainTiles.clear();
    client->backdropRefresh = 1;
    client->obstacles.clear();
    client->localPickups.clear();
    // The objects the network client already holds are copied again on the next frame.
    client->heldSnapshotRevision = 0;
    clearNavigationTarget(client);
    client->zoneListPage = 0;
    client->announcedShipIds.clear();
    client->replicatedShieldMemory.clear();
    client->hitFlashTimers.clear();
    client->pilotShieldMemory.clear();
    applyZoneLayoutSites(client, layout);
    client->sparks.clear();
    client->debris.clear();
    client->blastRings.clear();
    client->beams.clear();
    client->empPulseRings.clear();
    client->pulseWaves.clear();
    client->awardPopups.clear();
    client->miningLasers.fill({});
    client->docked = 0;
    client->unknownPortalFlag = 0;
    client->zoneIntensity = layout.layoutParameter;
    client->heldLayoutId = layout.layoutId;
    client->zoneInstanceId = layout.instanceId;
}

// Asks for the layout acknowledgement; the network client sends it once and refuses every
// later call, so asking each frame until the zone is active costs nothing once it is sent.
void requestLayoutAcknowledgement(GameClient* client, const ZoneLayout& layout) {
    if (layout.instanceId != client->zoneInstanceId || layout.layoutId != client->heldLayoutId)
        return;
    if (client->network.isZoneActive()) return;
    client->network.acknowledgeZoneLayout(layout.instanceId, layout.layoutId);
}

}  // namespace

// While the client moves between zones it keeps the world it is leaving until it arrives.
bool isMovingBetweenZones(const GameClient* client) {
    return client->zoneTransitionState == 1 || client->zoneTransitionState == 2;
}

uint32_t currentZoneIdForEvents(const GameClient* client) {
    return client->inAlienWreckageField ? kAlienWreckageZoneNumber
                                        : static_cast<uint32_t>(client->currentZoneKind);
}

void applyZoneLayoutSites(GameClient* client, const ZoneLayout& layout) {
    client->terrainTiles.clear();
    for (const ZoneRaster& raster : layout.rasters)
        client->terrainTiles.push_back(
            {raster.x0, raster.y0, raster.columns, raster.rows, raster.cellSize, raster.cells});
    rebuildTerrainIndex(client);
    client->backdropRefresh = 1;
    client->nexusDockPoint = kNoStation;
    client->nexusDockRadius = kDefaultNexusRadius;
    client->forgeDockPoint = kNoStation;
    client->forgeDockRadius = 0.0f;
    client->tradingOutpostPresent = 0;
    client->midwayBasePoints.clear();
    for (const ZoneSite& site : layout.sites) {
        const WorldPoint at{site.x, site.y};
        switch (site.kind) {
            case kConvoyCheckpointSite:
                client->midwayBasePoints.push_back(at);
                break;
            case kAsteroidBeltSite:
                // In an escort zone the asteroid belt is where the convoy takes on its cargo.
                if (client->escortInstance) client->escortPickupPoint = at;
                break;
            case kEscortPickupSite:
                client->escortPickupPoint = at;
                break;
            case kEscortDeliverySite:
                client->escortDeliveryPoint = at;
                break;
            case kNexusSite:
                client->nexusDockPoint = at;
                client->nexusDockRadius = site.radius;
                break;
            case kTradingOutpostSite:
                client->tradingOutpostPoint = at;
                client->tradingOutpostPresent = 1;
                break;
            case kFactionForgeSite:
                client->forgeDockPoint = at;
                client->forgeDockRadius = site.radius;
                break;
            default:
                break;
        }
    }
    client->heldLayoutRevision = client->network.zoneLayoutRevision();
}

void applyZoneEvents(GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout) {
        const bool settled = !client->inAlienWreckageField && !isMovingBetweenZones(client);
        const bool otherZone = layout->instanceId != client->zoneInstanceId ||
                               layout->layoutId != client->heldLayoutId;
        if (otherZone && settled) adoptZoneLayout(client, *layout);
        if (!otherZone && settled &&
            client->network.zoneLayoutRevision() != client->heldLayoutRevision)
            applyZoneLayoutSites(client, *layout);
        requestLayoutAcknowledgement(client, *layout);
    }
    applyZonePortal(client);
    applyOwnShipRelocations(client);
    mirrorReplicatedShips(client);
    applySnapshotObjects(client);
    warnAboutUntakeablePickups(client);
    applyMiningLaserStates(client);
    applyEntityEvents(client);
    applyBurstAwards(client);
    for (const ChatMessageImage& message : client->network.takeChatMessages())
        addIncomingChatLine(client, message);
    syncChatInputMode(client);
    applyResourcePickups(client);
    for (const ZoneEventMessage& event : client->network.takeZoneEvents())
        applyModuleEvent(client, event);
    applyHitSum(client);
}

}  // namespace halcyra
