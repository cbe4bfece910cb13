/*
 * Turns a click in the world view into autopilot state. A click is tried against the steering ring
 * first, then mapped to a wrapped world point and tested against gates, dockable sites and
 * contacts in that order, and last taken as a bare direction to turn toward. Gate and dock picks
 * go through resetApproach and then headForPoint; the gate id and the docking flag have to be
 * written after the reset, which zeroes both. Contacts go to startAutopilotCommand and plain
 * directions to setManualHeading. The ship itself is not moved here: computeFlightControls acts on
 * the state when it next runs.
 */
#include "sim/flight/dock_approach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "hud/nav/nav_panel.h"
#include "hud/targets/contact_list.h"
#include "net/messages/zone_layout.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "rules/byte_codec.h"
#include "rules/hull_shapes.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "sim/events/zone_events.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/notices.h"
#include "sim/travel/phase_jump.h"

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

// Escort mode replaces the list instead of adding to it: only the checkpoint kind can then be
// docked at.
bool isDockableKind(const GameClient* client, uint8_t kind) {
    if (client->escortMode) return kind == kConvoyCheckpointSite;
    return std::find(kDockableSiteKinds.begin(), kDockableSiteKinds.end(), kind) !=
           kDockableSiteKinds.end();
}

// Measured on the wrapped delta, not on raw coordinates, so two points on either side of the
// zone's wrap count as close.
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
    AutopilotState& a = client->autopilot;
    a.arrivalDistance = kDefaultArrivalDistance;
    a.dockingApproach = 0;
    a.gateId = 0;
    cancelPendingNavigation(client);
    clearAutopilot(client);
    // clearAutopilot leaves the mode and the cruise throttle as they were, so both are put to rest
    // here.
    a.mode = NavAllStop;
    a.target = ContactRef{};
    a.cruiseThrottle = 0;
}

void headForPoint(GameClient* client, WorldPoint target, float arrivalDistance) {
    AutopilotState& a = client->autopilot;
    a.targetPoint = target;
    a.arrivalDistance = arrivalDistance;
    a.mode = NavWaypoint;
    // computeFlightControls compares this stamp with the current zone and stops the ship when they
    // differ, so a point from one zone is not flown to in another.
    a.zoneInstance = client->zoneInstanceId;
}

// World clicks.
constexpr int kSteeringPanel = 5;
constexpr float kSteeringRingShare = 0.435f;  // of the steering panel's width
constexpr float kSteeringDeadZoneSquared = 4.0f;
constexpr float kPickShare = 0.008f;  // of the letterbox height, in pixels
constexpr float kGateCoverRadius = 80.0f;
constexpr float kMinimumClickDistance = 1.0f;
constexpr uint8_t kAsteroidContact = 2;
constexpr uint8_t kContainerContact = 3;
constexpr float kContainerApproachRange = 750.0f;
constexpr float kAsteroidApproachRange = 1000.0f;
constexpr size_t kLockRadiusAt = 12;

bool covers(WorldPoint centre, float radius, WorldPoint point) {
    return distanceBetween(centre, point) <= radius;
}

// The clicked point lies on something the pilot may mean rather than open space.
bool isPointOccupied(const GameClient* client, WorldPoint point, float pick) {
    if (isPositionObstructed(client, point, pick)) return true;
    // Starts at slot 1 because slot 0 is the player's own ship.
    for (size_t slot = 1; slot < client->entities.size(); ++slot) {
        const ZoneEntity& e = client->entities[slot];
        if (e.alive && covers({e.x, e.y}, entityRadiusForType(e.shapeKind) + pick, point))
            return true;
    }
    for (const ZonePilot& p : client->network.zonePilots()) {
        const std::span<const uint8_t, kZonePilotSize> r(p);
        if (covers({loadF32<kZonePilotXOffset>(r), loadF32<kZonePilotYOffset>(r)},
                   hullClassRadius(loadU8<kZonePilotHullClassOffset>(r)) + pick, point))
            return true;
    }
    for (const TargetLockEntry& lock : client->network.lockedTargets().entries) {
        const std::span<const uint8_t, kTargetLockEntrySize> r(lock);
        if (covers({loadF32<4>(r), loadF32<8>(r)}, loadF32<kLockRadiusAt>(r) + pick, point))
            return true;
    }
    for (const ZoneGate& g : client->gates)
        if (covers({g.x, g.y}, kGateCoverRadius + pick, point)) return true;
    // A click less than one unit from the ship gives no usable direction, so it counts as occupied
    // and handleWorldClick declines it.
    const ZoneEntity& own = client->entities[0];
    return distanceBetween({own.x, own.y}, point) < kMinimumClickDistance;
}

float contactApproachRange(const GameClient* client, uint8_t kind) {
    if (kind == kContainerContact) return kContainerApproachRange;
    if (kind == kAsteroidContact) return kAsteroidApproachRange;
    return defaultEngagementRange(client);
}

// Approaches the first contact under the point: the server's contact records online, the
// client's own contacts otherwise.
bool approachContactAtPoint(GameClient* client, WorldPoint point, float pick) {
    for (const SensorContact& c : currentContacts(client)) {
        if (!covers({c.x, c.y}, c.radius + pick, point)) continue;
        startAutopilotCommand(client, NavApproach, ContactRef{c.id, c.kind},
                              contactApproachRange(client, c.kind));
        // The click counts as taken once a contact is hit, even where startAutopilotCommand
        // declines to start, so it does not fall through and become a steering click.
        return true;
    }
    return false;
}

bool isWorldClickBlocked(const GameClient* client) {
    const uint8_t jump = phaseJumpReport(client).state;
    return jump == 2 || jump == 3 || !worldInputAllowed(client) || client->menuTarget.id != 0 ||
           client->selectedAsteroid != 0 || client->routeCalibration >= 0 ||
           isBlackHolePullRunning(client);
}

// Passing true lets a ship with no cruise throttle set off at its last throttle, so a steering
// click can also start it moving.
void steerToward(GameClient* client, float dx, float dy) {
    setManualHeading(client, std::atan2(dy, dx), 1.0f, true);
}

}  // namespace

bool handleWorldClick(GameClient* client, float x, float y) {
    if (isWorldClickBlocked(client)) return false;
    const UiRect ring = hudPanelRect(client, kSteeringPanel);
    const float rx = x - (ring.x + 0.5f * ring.width);
    const float ry = y - (ring.y + 0.5f * ring.height);
    const float reach = kSteeringRingShare * ring.width;
    const float ringSquared = rx * rx + ry * ry;
    // Squared distances save the root. On a panel 200 wide the reach is 87 pixels, so a click 30
    // right of and 40 below the centre (2500 against 7569) steers, while one within 2 pixels of
    // the centre does not.
    if (ringSquared >= kSteeringDeadZoneSquared && ringSquared <= reach * reach) {
        steerToward(client, rx, ry);
        return true;
    }
    if (pointerOverHud(client, x, y)) return false;
    const float scale = pixelsPerWorldUnit(client);
    // Written as a negation so that zero, negative and NaN scales are all turned away before the
    // divisions below.
    if (!(scale > 0)) return false;
    const WorldPoint centre = projectionCentre(client);
    // Pixels from the middle of the client area become world units from the projection centre: at
    // 1600 wide and scale 2, x = 1000 lies 100 units to the right.
    WorldPoint point{centre.x + (x - 0.5f * static_cast<float>(client->clientWidth)) / scale,
                     centre.y + (y - 0.5f * static_cast<float>(client->clientHeight)) / scale};
    wrapPosition(point);
    // The tolerance is fixed on screen, so it grows in world units as the view zooms out: a
    // letterbox 1000 high gives 8 pixels, which is 4 units at scale 2 and 16 at scale 0.5.
    const float pick = kPickShare * letterboxRect(client).height / scale;
    // The first match wins and the later tests are skipped, so a gate overlapping a dock or a
    // contact takes the click.
    if (approachGateAtPoint(client, point, pick) || approachDockAtPoint(client, point, pick) ||
        approachContactAtPoint(client, point, pick))
        return true;
    if (isPointOverNavPanel(client, x, y) || isOverHudPanel(client, x, y) ||
        isPointOccupied(client, point, pick))
        return false;
    const ZoneEntity& own = client->entities[0];
    const WorldPoint offset = wrappedDelta(WorldPoint{own.x, own.y}, point);
    steerToward(client, offset.x, offset.y);
    return true;
}

bool approachGateAtPoint(GameClient* client, WorldPoint point, float pickRadius) {
    // Takes the first match in list order, not the nearest. A gate of size 60 still gets the 90
    // minimum, so with a tolerance of 4 it can be picked from 94 away.
    const auto gate =
        std::find_if(client->gates.begin(), client->gates.end(), [&](const ZoneGate& g) {
            return distanceBetween(point, {g.x, g.y}) <=
                   std::max(kGatePickRadius, g.size) + pickRadius;
        });
    if (gate == client->gates.end()) return false;
    const WorldPoint at{gate->x, gate->y};
    resetApproach(client);
    // With an id set, computeFlightControls looks the gate up each frame, follows its position and
    // stops the ship if it is gone.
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
            // Sites without a positive radius are passed over; the tolerance alone would otherwise
            // make them clickable.
            return s.radius > 0 && isDockableKind(client, s.kind) &&
                   distanceBetween(point, {s.x, s.y}) <= s.radius + pickRadius;
        });
    if (site == layout->sites.end()) return false;
    const WorldPoint at{site->x, site->y};
    resetApproach(client);
    // The stop lies inside the site: radius 200 gives a stop distance of 164, and a waypoint
    // counts as reached up to 18 beyond that, still within the 200.
    headForPoint(client, at, kDockStopFraction * site->radius);
    // Read on arrival to choose the docking wording of the stop notice.
    client->autopilot.dockingApproach = 1;
    postNotice(
        client,
        "APPROACHING DOCK \xC2\xB7 " + headingFromOwnShip(client, at) + " \xC2\xB7 AUTOMATIC STOP",
        kApproachNoticeSeconds);
    return true;
}

}  // namespace halcyra
