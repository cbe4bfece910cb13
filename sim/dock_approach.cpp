/*
 * Turns a click on a gate or dockable site into an autopilot course. Both commands search for a
 * match first and return false before touching anything if there is none. On a match they end the
 * current navigation, set the target point and arrival distance, and post a notice with the
 * heading from the own ship. The gate id or the docking flag left in the autopilot state tells the
 * two kinds of approach apart.
 */
#include "sim/dock_approach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/game_client.h"
#include "net/zone_layout.h"
#include "sim/flight_controls.h"
#include "sim/navigation_commands.h"
#include "sim/notices.h"
#include "sim/player_requests.h"

namespace halcyra {

namespace {

constexpr float kApproachNoticeSeconds = 2.0f;
constexpr float kDefaultArrivalDistance = 40.0f;
constexpr float kGateArrivalDistance = 12.0f;
constexpr float kGatePickRadius = 90.0f;
constexpr float kDockStopFraction = 0.82f;  // of the site's radius

// Nexus, resource depot, trading outpost, mining depot, training grounds, casino, forge.
constexpr std::array<uint8_t, 7> kDockableSiteKinds = {1, 8, 13, 14, 15, 18, 19};
constexpr uint8_t kConvoyCheckpointSite = 3;

// Escort mode replaces the list rather than adding to it: only the convoy checkpoint counts there,
// and it is no dock outside that mode.
bool isDockableKind(const GameClient* client, uint8_t kind) {
    if (client->escortMode) return kind == kConvoyCheckpointSite;
    return std::find(kDockableSiteKinds.begin(), kDockableSiteKinds.end(), kind) !=
           kDockableSiteKinds.end();
}

float distanceBetween(WorldPoint a, WorldPoint b) {
    const WorldPoint d = wrappedDelta(a, b);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

std::string headingFromOwnShip(const GameClient* client, WorldPoint to) {
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, to);
    return formatHeadingDegrees(std::atan2(d.y, d.x));
}

// Whatever the autopilot was doing, and any navigation the server runs for it, ends here.
void resetApproach(GameClient* client) {
    // Must run before the new course is written, because it overwrites the mode, arrival distance,
    // gate id and docking flag that the callers then set.
    AutopilotState& a = client->autopilot;
    a.arrivalDistance = kDefaultArrivalDistance;
    a.dockingApproach = 0;
    a.gateId = 0;
    cancelPendingNavigation(client);
    clearAutopilot(client);
    a.mode = NavAllStop;
    a.target = ContactRef{};
    a.cruiseThrottle = 0;
}

void headForPoint(GameClient* client, WorldPoint target, float arrivalDistance) {
    AutopilotState& a = client->autopilot;
    a.targetPoint = target;
    a.arrivalDistance = arrivalDistance;
    a.mode = NavWaypoint;
    // Ties the target to the current zone instance, since its coordinates have meaning only there.
    a.zoneInstance = client->zoneInstanceId;
}

}  // namespace

bool approachGateAtPoint(GameClient* client, WorldPoint point, float pickRadius) {
    const auto gate =
        std::find_if(client->gates.begin(), client->gates.end(), [&](const ZoneGate& g) {
            // Small gates still get a reach of 90: size 50 with a pick radius of 10 accepts 100
            // units, size 120 accepts 130. The first match in list order wins, not the nearest.
            return distanceBetween(point, {g.x, g.y}) <=
                   std::max(kGatePickRadius, g.size) + pickRadius;
        });
    if (gate == client->gates.end()) return false;
    const WorldPoint at{gate->x, gate->y};
    resetApproach(client);
    client->autopilot.gateId = static_cast<uint32_t>(gate->id);
    headForPoint(client, at, kGateArrivalDistance);
    postNotice(client, "ENTER FREQUENCY RIFT \xC2\xB7 " + headingFromOwnShip(client, at),
               kApproachNoticeSeconds);
    return true;
}

bool approachDockAtPoint(GameClient* client, WorldPoint point, float pickRadius) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr || client->inAlienWreckageField) return false;
    const auto site =
        std::find_if(layout->sites.begin(), layout->sites.end(), [&](const ZoneSite& s) {
            return s.radius > 0 && isDockableKind(client, s.kind) &&
                   distanceBetween(point, {s.x, s.y}) <= s.radius + pickRadius;
        });
    if (site == layout->sites.end()) return false;
    const WorldPoint at{site->x, site->y};
    resetApproach(client);
    // The stop lies inside the site's edge: a radius of 100 gives an arrival distance of 82.
    headForPoint(client, at, kDockStopFraction * site->radius);
    // Set after `resetApproach`, which clears it.
    client->autopilot.dockingApproach = 1;
    postNotice(
        client,
        "APPROACHING DOCK \xC2\xB7 " + headingFromOwnShip(client, at) + " \xC2\xB7 AUTOMATIC STOP",
        kApproachNoticeSeconds);
    return true;
}

}  // namespace halcyra
