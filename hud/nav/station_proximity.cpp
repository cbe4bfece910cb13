/*
 * Tells whether the player's ship is close enough to a casino, a depot, the training grounds, the
 * forge or the trading outpost. Every test compares squared distances from entities[0], which
 * saves the square root. Casino and depot sites come from the zone layout, the forge and outpost
 * from fields of the client. Nothing is cached, and a returned ZoneSite points into that layout,
 * so it must not be kept beyond it.
 */
#include "hud/nav/station_proximity.h"

#include "client/game_client.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

constexpr uint8_t kSurfaceSystem = 2;
constexpr uint8_t kResourceDepot = 8;
constexpr uint8_t kMiningDepot = 14;
constexpr uint8_t kTrainingGrounds = 15;
constexpr uint8_t kCasino = 18;
// Already squared, for comparing with squaredOffsetTo: an offset of 300 by 100 gives 100,000,
// which is inside 105,625.
constexpr float kOutpostRadiusSquared = 325.0f * 325.0f;

float squaredOffsetTo(const GameClient* client, WorldPoint station) {
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, station);
    return d.x * d.x + d.y * d.y;
}

// Casinos and depots stand only in surface systems, and no station serves an escort instance or
// a ship behind the unknown portal.
const ZoneLayout* surfaceLayout(const GameClient* client) {
    // Null until a layout is there; callers take null as nothing in range.
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr || layout->zoneClass != kSurfaceSystem) return nullptr;
    if (client->escortInstance || client->unknownPortalFlag) return nullptr;
    return layout;
}

bool outpostServes(const GameClient* client) {
    return client->tradingOutpostPresent && !client->escortInstance && !client->unknownPortalFlag;
}

}  // namespace

const ZoneSite* casinoSiteInRange(const GameClient* client) {
    const ZoneLayout* layout = surfaceLayout(client);
    if (layout == nullptr || client->docked) return nullptr;
    for (const ZoneSite& site : layout->sites) {
        if (site.kind != kCasino) continue;
        // The first casino in the layout settles the answer, in range or not; later ones are not
        // measured.
        return squaredOffsetTo(client, {site.x, site.y}) < site.radius * site.radius ? &site
                                                                                     : nullptr;
    }
    return nullptr;
}

bool isNearCasino(const GameClient* client) {
    return casinoSiteInRange(client) != nullptr;
}

bool isNearFactionForge(const GameClient* client) {
    // Written as a negation so that a NaN radius also counts as no forge.
    if (!(client->forgeDockRadius > 0)) return false;
    return squaredOffsetTo(client, client->forgeDockPoint) <=
           client->forgeDockRadius * client->forgeDockRadius;
}

bool isNearTradingOutpost(const GameClient* client) {
    return outpostServes(client) &&
           squaredOffsetTo(client, client->tradingOutpostPoint) < kOutpostRadiusSquared;
}

const ZoneSite* dockableStructureInRange(const GameClient* client) {
    const ZoneLayout* layout = surfaceLayout(client);
    if (layout == nullptr) return nullptr;
    for (const ZoneSite& site : layout->sites) {
        if (site.kind != kResourceDepot && site.kind != kMiningDepot &&
            site.kind != kTrainingGrounds)
            continue;
        // Sites out of range are passed over, and the first match in layout order wins, even if
        // another is nearer.
        if (squaredOffsetTo(client, {site.x, site.y}) <= site.radius * site.radius) return &site;
    }
    return nullptr;
}

// Unlike isNearTradingOutpost, this counts a ship exactly on the 325 radius as inside.
bool isDockedAtTradingOutpost(const GameClient* client) {
    return client->docked && outpostServes(client) &&
           squaredOffsetTo(client, client->tradingOutpostPoint) <= kOutpostRadiusSquared;
}

}  // namespace halcyra
