#include "hud/nav/nav_status.h"

#include <cmath>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "hud/location_kind.h"
#include "hud/targets/contact_list.h"
#include "net/messages/zone_layout.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/combat/target_locking.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/zones/zone_labels.h"

namespace halcyra {
namespace {

constexpr char kSeparator[] = " \xC2\xB7 ";  // space, middle dot, space

// Two points this close are the same place: a course set to a site or the waypoint copies its
// position, so only rounding lies between them.
bool samePlace(WorldPoint a, WorldPoint b) {
    const WorldPoint d = wrappedDelta(a, b);
    return d.x * d.x + d.y * d.y < 1.0f;
}

std::string bearingPrefix(float heading) {
    return "BEARING " + formatHeadingDegrees(heading) + kSeparator;
}

// What the course of a point approach leads to: a site of the layout beats every other name,
// since the server's layout knows the place better than the course that was set to it.
std::string destinationName(const GameClient* client, const AutopilotState& a) {
    std::string name;
    if (a.gateId != 0) {
        name = "FREQUENCY RIFT";
    } else if (a.dockingApproach != 0) {
        name = "DOCK";
    } else if (client->waypointSet != 0 && samePlace(a.targetPoint, client->waypointPosition)) {
        name = client->waypointName;
    } else {
        name = "DESTINATION";
    }
    if (const ZoneLayout* layout = client->network.zoneLayout()) {
        for (const ZoneSite& site : layout->sites) {
            if (!samePlace(a.targetPoint, {site.x, site.y})) continue;
            const int32_t id = static_cast<int32_t>(site.id);
            if (site.kind == static_cast<uint8_t>(LocationKind::ResourceDepot))
                name = resourceDepotLabel(id, true);
            else
                name = std::string(locationTypeName(client, site.kind, id));
            break;
        }
    }
    return name;
}

// A locked contact goes by its lock number, the way the lock cards show it.
std::string targetName(const GameClient* client, ContactRef ref) {
    const SensorContact* c = findContact(client, ref);
    if (c == nullptr) return "TARGET LOST";
    if (const int32_t slot = targetLockSlot(client, ref); slot != 0)
        return "TARGET #" + std::to_string(slot);
    if (const std::string_view own = pilotNameOf(*c); !own.empty()) return std::string(own);
    if (c->kind == kContactContainer) return "CONTAINER";
    if (c->kind == kContactAsteroid) return "ASTEROID";
    return std::string(shipClass(c->hullClass).name);
}

int32_t roundedCoordinate(float v) {
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

std::string formatNavStatusLine(const GameClient* client) {
    const AutopilotState& a = client->autopilot;
    switch (a.mode) {
        case NavCruise:
            return bearingPrefix(a.courseHeading) + "THROTTLE " +
                   std::to_string(std::lround(a.cruiseThrottle * 100.0f)) + "%";
        case NavEscapeCombat:
            if (a.noEscapeHeading != 0) return "ROUTE BLOCKED \xC2\xB7 REASSESSING";
            return bearingPrefix(a.courseHeading) + "FIGHTING RETREAT";
        case NavWaypoint:
            return uppercaseKeepingUnits(destinationName(client, a)) + kSeparator +
                   formatSignedThousands(roundedCoordinate(a.targetPoint.x)) + ", " +
                   formatSignedThousands(roundedCoordinate(a.targetPoint.y)) + " Rz";
        case NavApproach:
        case NavOrbit:
        case NavFollow: {
            const float range = std::isfinite(a.range) && a.range > 0 ? a.range : 0.0f;
            std::string line =
                uppercaseKeepingUnits(targetName(client, a.target)) + kSeparator +
                "RANGE: " + formatThousands(static_cast<uint64_t>(std::llround(range))) + " Rz";
            if (a.mode == NavOrbit) {
                line += kSeparator;
                line += a.orbitDirection < 0 ? "CCW" : "CW";
            }
            return line;
        }
        default:
            return {};
    }
}

}  // namespace halcyra
