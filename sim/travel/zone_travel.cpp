/*
 * Moves the ship between zones, through the unknown portal and out of dock, and reports when a
 * waypoint is reached. A transfer is a state machine on the client: a gate or a finished
 * calibration begins the transit, and transferWaitStep then holds the ship and walks
 * zoneTransitionState through its stages, with 0 for no transfer. Offline the zone is switched at
 * the end of stage 2; online that step is passed over, and in both cases stage 3 ends by reading
 * the shared success flag. Online gate and undock requests, and both portal actions, send their
 * message before they touch the ship's place or docking.
 */
#include "sim/travel/zone_travel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/chart/location_list.h"
#include "hud/nav/station_proximity.h"
#include "net/wire/request_formats.h"
#include "net/wire/zone_action_codes.h"
#include "render/camera.h"
#include "shell/audio_engine.h"
#include "shell/world_reset.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/events/network_step.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/missions/escort_mission.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "sim/travel/zone_transfer_abort.h"
#include "sim/zones/local_zone.h"
#include "sim/zones/world_random.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// Stages run 1, 2, 3 and then either 4, where a failed switch aborts, or 5, 6 and 7 to the normal
// end.
constexpr int kTransferLastStage = 7;
constexpr int kTransferSwitchFailedStage = 4;
constexpr int kTransferArrivalStage = 5;
constexpr int32_t kLocalLayerZones = 7;

constexpr float kGateCooldownSeconds = 2.2f;
constexpr float kTransitReachSquared = 3364.0f;  // 58 Rz
constexpr float kLinkFailedNoticeSeconds = 3.0f;

constexpr float kDockAnimationSeconds = 0.5f;
constexpr float kUndockNoticeSeconds = 2.0f;
constexpr float kOutpostUndockOffset = 470.0f;

// The wreckage field behind the unknown portal.
constexpr float kWreckageIntensity = 0.5f;
constexpr WorldPoint kWreckageStationPoint{10000.0f, 10000.0f};
constexpr float kWreckageBackdropSpread = 2600.0f;
constexpr int kWreckageObstacles = 18;
constexpr float kWreckageClearRadius = 350.0f;
constexpr int kWreckagePlacementTries = 64;
constexpr WorldPoint kWreckageArrivalPoint{110.0f, 0.0f};
constexpr float kWreckageNoticeSeconds = 3.5f;

constexpr float kWaypointArrivalRadius = 500.0f;
constexpr float kWaypointArrivalNoticeSeconds = 1.8f;

// The ship sits still through the whole transfer: no drive, no velocity, no held input.
void holdOwnShip(GameClient* client) {
    stopThrust(client);
    client->entities[0].vx = 0;
    client->entities[0].vy = 0;
}

void enterTransferStage(GameClient* client, int32_t stage) {
    client->zoneTransitionState = stage;
    // The stage is an index into the table of durations, so it must have an entry there.
    // advanceTransferStage passes 2 to 7.
    client->zoneTransitionTimer = kTransferStageSeconds[static_cast<size_t>(stage)];
    if (stage == kTransferArrivalStage) client->audio.playBlackHoleStatic();
}

// The offline zone switch: through the selected gate, or into one of the seven layer zones.
bool switchZoneLocally(GameClient* client) {
    if (client->zoneTransitionKind == 0) {
        // A far zone that cannot be generated leaves the zone left live and fails the transfer.
        if (!enterSelectedGate(client)) return false;
        client->gateCooldown = kGateCooldownSeconds;
        return true;
    }
    const int32_t target = client->zoneTransitionTarget;
    // Layer zones only, and only one that exists: the live zone is stored only once the switch
    // can go through.
    if (target < 0 || target >= kLocalLayerZones ||
        target >= static_cast<int32_t>(client->zones.size()))
        return false;
    // The ship is carried over by value: this copy goes back into slot 0 once the target zone's
    // entities are in place.
    const ZoneEntity ownBefore = client->entities[0];
    storeCurrentZone(client);
    if (!activateLocalZone(client, target)) return false;
    // Taken after the switch, since a reference from before it might not survive a change of the
    // entity list.
    ZoneEntity& own = client->entities[0];
    own = ownBefore;
    own.vx = 0;
    client->docked = 0;
    client->gateCooldown = kGateCooldownSeconds;
    return true;
}

// The transfer is over: no stage, no kind, no target and no outcome left for the next one.
void endTransfer(GameClient* client) {
    dropZoneTransition(client);
    client->zoneTransitionSucceeded = 0;
}

void advanceTransferStage(GameClient* client) {
    const int32_t stage = client->zoneTransitionState;
    if (stage < 1 || stage > kTransferLastStage) {
        // A stage no transfer has: end the transfer rather than hold the ship for good.
        endTransfer(client);
        return;
    }
    switch (stage) {
        case 2:
            // Online nothing is switched here, and the success flag keeps the value it already has
            // for stage 3 to read.
            if (!client->networkStarted)
                client->zoneTransitionSucceeded = switchZoneLocally(client);
            enterTransferStage(client, 3);
            return;
        case 3:
            // The outcome is read once, when the time of stage 3 has run out, so it has to be set
            // by then.
            enterTransferStage(client, client->zoneTransitionSucceeded
                                           ? kTransferArrivalStage
                                           : kTransferSwitchFailedStage);
            return;
        case kTransferSwitchFailedStage:
            // The abort already drops the transition. endTransfer follows because it also clears
            // the success flag, which would otherwise carry over into the next transfer.
            abortZoneTransfer(client);
            endTransfer(client);
            return;
        case kTransferLastStage:
            endTransfer(client);
            return;
        default:
            enterTransferStage(client, stage + 1);
            return;
    }
}

// Wreckage is placed on a ring around the portal, clear of its mouth.
WorldObstacle placeWreckage(GameClient* client, int index) {
    // Eighteen pieces stand 20 degrees apart, so index 3 is centred on 60 degrees. The random
    // shift of up to 0.12 radians, about 7 degrees, is less than half that spacing, so the pieces
    // keep their order around the ring.
    const float step = 2.0f * std::numbers::pi_v<float> / kWreckageObstacles;
    WorldPoint at;
    for (int attempt = 0; attempt < kWreckagePlacementTries; ++attempt) {
        const float angle =
            static_cast<float>(index) * step + randomFloat(client, 0, 1) * 0.24f - 0.12f;
        // Gives a distance from 430 to 1550 Rz, measured from the origin and not from the portal.
        const float distance = 430.0f + 1120.0f * randomFloat(client, 0, 1);
        at = {std::cos(angle) * distance, std::sin(angle) * distance};
        // enterUnknownPortal puts the portal at the origin before it places wreckage, so a spot at
        // least 430 Rz out clears the 350 Rz radius. For a portal elsewhere the loop tries again,
        // and after 64 attempts the last spot is used as it is.
        const WorldPoint d = wrappedDelta(client->unknownPortalPoint, at);
        if (d.x * d.x + d.y * d.y >= kWreckageClearRadius * kWreckageClearRadius) break;
    }
    WorldObstacle o;
    o.x = at.x;
    o.y = at.y;
    o.radius = 52.0f + 30.0f * randomFloat(client, 0, 1);
    o.angle = 2.0f * std::numbers::pi_v<float> * randomFloat(client, 0, 1);
    o.spin = randomFloat(client, 0, 1) * 0.24f - 0.12f;
    o.hitPoints = 95.0f;
    o.active = 1;
    o.variantFlag = 1;
    return o;
}

// Screens and states under which a waypoint is not reported as reached yet.
bool waypointArrivalHeld(const GameClient* client) {
    if (client->zoneChartOpen || client->serverDisconnectScreen || client->outOfWorld ||
        client->frontScreen || client->frontEndTransition)
        return true;
    if (client->docked || !client->entities[0].alive || client->zoneTransitionState != 0 ||
        client->layerTransferActive || client->inCasino || client->routeCalibration >= 0 ||
        client->zoneTransitionEffectTimer > 0.0f || isEscortMissionOver(client))
        return true;
    // The ship screen with its cargo, the diagnostics and the hotkey panels hold the screen.
    return client->shipInfoOpen || client->diagnosticsOpen || client->pilotGuideOpen ||
           client->hotkeyRebindSlot >= 0;
}

bool undockMustWait(const GameClient* client) {
    // These reasons pass by themselves. runUndockStep keeps the request while one holds and asks
    // again on its next call.
    if (client->hangarStoreInFlight || client->hangarStoreRetry ||
        client->pendingShipRecordAck != 0)
        return true;
    if (client->pendingMarketRequestId != 0 || client->depotRequestPending != 0) return true;
    return client->networkStarted && !client->network.isZoneActive();
}

bool undockRefused(const GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    // A reason in this function drops the undock request, so the pilot has to ask again, unlike
    // the waits in undockMustWait.
    if (client->frontScreen || client->frontEndTransition || !client->docked || !own.alive)
        return true;
    if (client->exitAfterHangarStore || client->signOutAfterHangarStore) return true;
    // In escort mode the ship may undock without passing the check for a docked pilot who has no
    // ship.
    if (!client->escortMode && isDockedWithoutShip(client)) return true;
    return client->networkStarted && !client->network.isOnline();
}

}  // namespace

bool transferWaitStep(GameClient* client, float dt) {
    if (client->zoneTransitionState == 0) return false;
    holdOwnShip(client);
    client->zoneTransitionTimer = std::max(0.0f, client->zoneTransitionTimer - dt);
    // At most one stage is passed in a call, and time left over from a long frame is not carried
    // into the next stage. The return value is read after this, so the call that ends the transfer
    // already returns false.
    if (client->zoneTransitionTimer <= 0.0f) advanceTransferStage(client);
    return client->zoneTransitionState != 0;
}

void transitStep(GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    const AutopilotState& autopilot = client->autopilot;
    // The cooldown is set to 2.2 s after a local switch and after the portal trips. While it
    // lasts, touching a gate starts nothing.
    if (client->escortMode || client->inAlienWreckageField || !own.alive || client->docked ||
        client->gateCooldown > 0)
        return;
    // Flying over a gate is not enough: the autopilot must be set to that gate. The zone instance
    // is compared as well, because a gate id kept from another zone could match one here.
    if (autopilot.mode == NavAllStop || autopilot.gateId == 0 ||
        autopilot.zoneInstance != client->zoneInstanceId)
        return;
    const WorldPoint ownPoint{own.x, own.y};
    const auto gate =
        std::find_if(client->gates.begin(), client->gates.end(), [&](const ZoneGate& g) {
            if (static_cast<uint32_t>(g.id) != autopilot.gateId) return false;
            const WorldPoint d = wrappedDelta(ownPoint, WorldPoint{g.x, g.y});
            // Squared distances are compared to save the root. At 57 Rz the sum is 3249 and the
            // gate is reached; at exactly 58 it is not.
            return d.x * d.x + d.y * d.y < kTransitReachSquared;
        });
    if (gate == client->gates.end()) return;
    if (isPilotSessionActive(client) || client->zoneTransitionState != 0) return;
    if (client->networkStarted) {
        NetworkClient& network = client->network;
        const uint32_t requestId = network.sendTransitRequest(static_cast<uint32_t>(gate->id));
        // An id of 0 means the request did not go out. The return comes before beginTransit, so no
        // transfer is started.
        if (requestId == 0) {
            allStop(client, false);
            postNotice(client, "TRANSIT LINK FAILED", kLinkFailedNoticeSeconds);
            return;
        }
        client->pendingTransitRequestId = requestId;
        client->pendingTransitInstance = network.zoneInstanceId();
    }
    // Recorded before the transit begins, because the offline switch through the selected gate
    // comes later, at the end of stage 2.
    client->selectedGateIndex = static_cast<uint64_t>(gate - client->gates.begin());
    allStop(client, false);
    // Kind 0 is a gate transit and has no layer target, hence -1. finishRouteCalibration passes
    // kind 1 with the layer instead.
    beginTransit(client, 0, -1);
}

void enterUnknownPortal(GameClient* client) {
    if (!client->network.sendPortalRequest()) {
        postNotice(client, "UNKNOWN PORTAL LINK FAILED", kLinkFailedNoticeSeconds);
        return;
    }
    clearCorrectionOffset(client);
    // Saved before the portal point is moved to the origin further down. collapseUnknownPortal
    // brings the ship back to this point, which is where the portal stood.
    client->portalReturnPoint = client->unknownPortalPoint;
    client->inAlienWreckageField = 1;
    client->inCasino = 0;
    client->docked = 0;
    client->zoneIntensity = kWreckageIntensity;
    client->localPickups.clear();
    client->containerContents.clear();
    client->obstacles.clear();
    client->gates.clear();
    client->shots.clear();
    client->projectiles.clear();
    client->sparks.clear();
    client->debris.clear();
    client->blastRings.clear();
    client->backdropRefresh = 1;
    client->nexusDockPoint = kWreckageStationPoint;
    client->unknownPortalPoint = WorldPoint{0.0f, 0.0f};
    client->unknownPortalFlag = 1;
    for (WorldPoint& p : client->backdropPoints) {
        p.x = randomFloat(client, -kWreckageBackdropSpread, kWreckageBackdropSpread);
        p.y = randomFloat(client, -kWreckageBackdropSpread, kWreckageBackdropSpread);
    }
    // Starts at 1 because slot 0 is the own ship. The others are marked dead and keep their slots,
    // so the list does not change size.
    for (size_t i = 1; i < client->entities.size(); ++i)
        client->entities[i].alive = 0;
    client->obstacles.reserve(kWreckageObstacles);
    for (int i = 0; i < kWreckageObstacles; ++i)
        client->obstacles.push_back(placeWreckage(client, i));
    // The ship arrives 110 Rz from the portal at the origin. Wreckage centres lie at least 430 Rz
    // out with a radius of at most 82, which leaves about 238 Rz to the nearest edge.
    client->entities[0].x = kWreckageArrivalPoint.x;
    client->entities[0].y = kWreckageArrivalPoint.y;
    haltOwnShip(client);
    client->gateCooldown = kGateCooldownSeconds;
    postNotice(client, "ANCIENT ALIEN WRECKAGE FIELD", kWreckageNoticeSeconds);
}

void collapseUnknownPortal(GameClient* client) {
    if (!client->network.sendZoneAction(kZoneActionPortalReturn, 0, 0, 0)) {
        postNotice(client, "RETURN PORTAL LINK FAILED", kLinkFailedNoticeSeconds);
        return;
    }
    clearCorrectionOffset(client);
    stopThrust(client);
    client->shots.clear();
    client->projectiles.clear();
    client->unknownPortalFlag = 0;
    client->inAlienWreckageField = 0;
    // undockMustWait holds the ship while this is not 0, so a value left over from the trip would
    // delay the next undocking.
    client->pendingShipRecordAck = 0;
    // A copy is wrapped, so the saved return point itself stays unchanged.
    WorldPoint back = client->portalReturnPoint;
    wrapPosition(back);
    client->entities[0].x = back.x;
    client->entities[0].y = back.y;
    haltOwnShip(client);
    client->gateCooldown = kGateCooldownSeconds;
    postNotice(client, "UNKNOWN PORTAL COLLAPSED", kLinkFailedNoticeSeconds);
}

void runUndockStep(GameClient* client) {
    if (!client->undockRequested) return;
    // The refusals are tested before the waits, so a request that has been waiting is dropped as
    // soon as the ship is lost or the link goes down.
    if (undockRefused(client)) {
        client->undockRequested = 0;
        return;
    }
    if (undockMustWait(client)) return;
    // Cleared before the send, so a failed send is not repeated on the next call and the pilot has
    // to ask again.
    client->undockRequested = 0;
    if (client->networkStarted) {
        // The docked flag is left alone here. Sending only starts the animation and posts the
        // notice.
        if (client->network.sendZoneAction(kZoneActionUndock, 0, 0, 0)) {
            client->dockAnimationTimer = kDockAnimationSeconds;
            postNotice(client, "UNDOCK REQUEST SENT", kUndockNoticeSeconds);
        } else {
            postNotice(client, "UNDOCK LINK FAILED", kUndockNoticeSeconds);
        }
        return;
    }
    // Offline the ship leaves the outpost by a fixed lane; elsewhere it undocks where it lies.
    if (isNearTradingOutpost(client)) {
        // With the outpost at y 1000 the ship comes out at y 1470. The point is wrapped in case
        // the offset carries it over the zone's edge.
        WorldPoint out{client->tradingOutpostPoint.x,
                       client->tradingOutpostPoint.y + kOutpostUndockOffset};
        wrapPosition(out);
        client->entities[0].x = out.x;
        client->entities[0].y = out.y;
    }
    client->docked = 0;
    haltOwnShip(client);
    client->dockAnimationTimer = kDockAnimationSeconds;
    postNotice(client, "UNDOCKED", kUndockNoticeSeconds);
}

void checkWaypointArrival(GameClient* client) {
    // The waypoint approach finishes its own course, arrival included.
    if (!client->waypointSet || client->autopilot.mode == NavWaypoint) return;
    if (!client->networkStarted || !isInSurfaceSystem(client) ||
        client->waypointZoneInstance != client->zoneInstanceId) {
        // A waypoint is dropped without a notice when the client is offline, outside a surface
        // system or in a zone instance other than the waypoint's.
        clearNavigationTarget(client);
        return;
    }
    // The waypoint stays set while the report is held, so an arrival behind an open screen is
    // still reported if the ship is in range once the screen closes.
    if (waypointArrivalHeld(client)) return;
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, client->waypointPosition);
    if (d.x * d.x + d.y * d.y > kWaypointArrivalRadius * kWaypointArrivalRadius) return;
    // Only a waypoint the pilot can see near the middle of the view counts as reached.
    const Vec2 at = worldToScreen(client, client->waypointPosition);
    const float w = static_cast<float>(client->clientWidth);
    const float h = static_cast<float>(client->clientHeight);
    // In a view of 1920 by 1080 the waypoint must lie between 288 and 1632 across and between 162
    // and 810 down. The margin is wider at the bottom, 25 percent against 15.
    if (at.x < 0.15f * w || at.x > 0.85f * w || at.y < 0.15f * h || at.y > 0.75f * h) return;
    // Posted before the target is cleared, because the text is built from the waypoint's name.
    postNotice(client, "WAYPOINT ARRIVED  " + client->waypointName, kWaypointArrivalNoticeSeconds);
    clearNavigationTarget(client);
}

// Takes contact marks away and sets none. A gate that is still under the ship's hull keeps its
// mark until the ship has moved off it.
void releaseGateContacts(GameClient* client) {
    for (ZoneGate& gate : client->gates)
        if (gate.contactFlag && !isGateUnderOwnHull(client, gate)) gate.contactFlag = 0;
}

}  // namespace halcyra
