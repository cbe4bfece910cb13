/*
 * Advances the client by one frame. Steps that run on every screen come first, then the timers and
 * the network step, then a chain of gates, and last the world itself. Each gate returns false to
 * end the frame when the ship must not fly, so a step placed after one is skipped for as long as
 * it holds. Everything shared lives in GameClient, where entities[0] is the own ship. Flight
 * controls are read twice: once for the network step and again after it for flight.
 */
#include "sim/simulation.h"

#include <algorithm>

#include "client/game_client.h"
#include "frontend/update_banner.h"
#include "hud/targets/target_locks.h"
#include "hud/targets/target_menu.h"
#include "shell/audio_engine.h"
#include "shell/window_title.h"
#include "sim/combat/effects.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/machine_pilots.h"
#include "sim/combat/projectiles.h"
#include "sim/combat/weapon_fire.h"
#include "sim/combat/world_fields.h"
#include "sim/events/network_step.h"
#include "sim/flight/flight_input.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/flight/own_ship_step.h"
#include "sim/flight/ship_movement.h"
#include "sim/missions/escort_mission.h"
#include "sim/modules/mining.h"
#include "sim/modules/module_timers.h"
#include "sim/notices.h"
#include "sim/station_steps/depot_board_step.h"
#include "sim/station_steps/market_forge_steps.h"
#include "sim/travel/phase_jump.h"
#include "sim/travel/zone_travel.h"
#include "sim/zones/salvage_containers.h"
#include "sim/zones/world_hazards.h"
#include "station/forge_shop/forge_purchase.h"
#include "station/inventory/item_menu_actions.h"

namespace halcyra {

namespace {

constexpr float kThrottleGaugeRate = 6.0f;  // the shown throttle follows the set one this fast
constexpr float kPortalReachSquared = 62.0f * 62.0f;
constexpr float kEscortDockRadius = 190.0f;
// In either pending shipyard field this value means that no answer is awaited.
constexpr uint8_t kNoShipyardRequest = 255;

// Decreased by dt, never below 0.
void clampDown(float& timer, float dt) {
    // A step longer than what is left lands on exactly 0, so callers may test for == 0: 0.02 left
    // with a dt of 0.05 gives 0, not -0.03.
    timer = std::max(0.0f, timer - dt);
}

// Cuts the drive only; the ship keeps its velocity unless haltOwnVelocity is called too.
void stopOwnDrive(GameClient* client) {
    ZoneEntity& own = client->entities[0];
    own.thrust = own.reverse = own.boost = 0;
}

void haltOwnVelocity(GameClient* client) {
    client->entities[0].vx = 0;
    client->entities[0].vy = 0;
}

// Input dropped and the thruster silenced: the frame will not fly the ship.
void dropInput(GameClient* client) {
    client->thrustHeld = 0;
    client->steerHeld = 0;
    client->inputHoldTimer = 0;
    client->audio.setThrusterLoop(false);
}

void moveShownThrottle(GameClient* client, float dt) {
    const float target = std::clamp(client->setThrottle, 0.0f, 1.0f);
    const float step = kThrottleGaugeRate * dt;
    // Limiting the difference rather than the result prevents overshoot. With dt 0.05 the step is
    // 0.3, so a gauge at 0.2 bound for 1.0 shows 0.5 next.
    client->shownThrottle += std::clamp(target - client->shownThrottle, -step, step);
}

void countDownTimers(GameClient* client, float dt) {
    clampDown(client->zoneTransitionEffectTimer, dt);
    clampDown(client->blackHoleBannerTimer, dt);
    // This timer and the dock animation, casino door and gate ones run on below zero, so they need
    // a sign test, not a test for exactly 0.
    client->muzzleFlashTimer -= dt;
    countDownNotice(client, dt);
    client->dockAnimationTimer -= dt;
    client->casinoDoorTimer -= dt;
    client->gateCooldown -= dt;
    clampDown(client->zoneEventTimer, dt);
    clampDown(client->freighterHitFlash, dt);
    clampDown(client->inputHoldTimer, dt);
    clampDown(client->fittingBusyTimer, dt);
    clampDown(client->dockCooldown, dt);
    if (client->itemMenuDelay > 0) {
        clampDown(client->itemMenuDelay, dt);
        // True only in the frame the delay runs out, because the outer test skips a timer already
        // at 0; the action therefore runs once. A negative item or action index blocks it.
        if (client->itemMenuDelay == 0 && client->itemMenuItem >= 0 && client->itemMenuAction >= 0)
            runItemMenuAction(client);
    }
    if (client->shipyardActionTimer > 0) {
        clampDown(client->shipyardActionTimer, dt);
        // A request already set back to 255 lets the timer run out without a notice.
        if (client->shipyardActionTimer == 0 &&
            client->pendingShipyardAction != kNoShipyardRequest) {
            client->pendingShipyardAction = kNoShipyardRequest;
            client->pendingShipyardItemKind = kNoShipyardRequest;
            postNotice(client, "SHIPYARD RESPONSE TIMED OUT  TRY AGAIN", 3);
        }
    }
    countDownForgePurchase(client, dt);
}

// The exit and sign-out wishes count as well as the request itself: applyStored can end one store
// and keep a wish for the retry still to come, and the ship is held in between.
bool isShipBeingStored(const GameClient* client) {
    return client->hangarStoreInFlight || client->exitAfterHangarStore ||
           client->signOutAfterHangarStore;
}

// Outside the wreckage field the portal takes the ship to it; inside, touching it again closes
// the field behind the ship and the frame ends there.
bool touchUnknownPortal(GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    if (client->escortMode || !own.alive || client->docked || !client->unknownPortalFlag)
        return false;
    if (client->gateCooldown > 0) return false;
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, client->unknownPortalPoint);
    // Squares are compared to spare a square root, so the limit is 3844 for a reach of 62. The
    // negated form also turns away a NaN distance.
    if (!(d.x * d.x + d.y * d.y < kPortalReachSquared)) return false;
    if (client->inAlienWreckageField) {
        collapseUnknownPortal(client);
        return true;
    }
    enterUnknownPortal(client);
    return false;
}

void moveEscortDockPoint(GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    const std::span<const WorldPoint> route = escortRoutePoints(client);
    // Without a route the dock point and its radius stay as they were.
    if (route.empty()) return;
    const WorldPoint* nearest = &route[0];
    float best = 0;
    for (const WorldPoint& p : route) {
        const float dx = p.x - own.x;
        const float dy = p.y - own.y;
        const float d2 = dx * dx + dy * dy;
        // The first point is taken unconditionally, so best needs no large starting value. On a
        // tie the earlier point stays.
        if (&p == &route[0] || d2 < best) {
            best = d2;
            nearest = &p;
        }
    }
    client->nexusDockPoint = *nearest;
    client->nexusDockRadius = kEscortDockRadius;
}

void turnObstacles(GameClient* client, float dt) {
    for (WorldObstacle& o : client->obstacles)
        if (o.active) o.angle += o.spin * dt;
}

// The steps that run whatever the client shows; false when the escort mission has ended and the
// frame is over.
bool runAlwaysSteps(GameClient* client, float dt) {
    moveShownThrottle(client, dt);
    agePulseWaves(client, dt);
    updateSalvageContainers(client, dt);
    updateContainerPanel(client, dt);
    updateContainerHover(client, dt);
    pruneTargetLocks(client);
    applyWeaponStatus(client, dt);
    refreshSensorInspect(client, dt);
    updateTrainingGroundsTurrets(client, dt);
    if (isEscortMissionOver(client)) {
        dropInput(client);
        // Returning false skips the network step in simulateFrame, so it is run here, with no time
        // passed and no controls held.
        networkStep(client, 0.0f, 0);
        return false;
    }
    updateMining(client, dt);
    updateSpectatorCamera(client, dt);
    syncPilotFlags(client, dt);
    clampDown(client->travelRequestCooldown, dt);
    clampDown(client->waypointFlashTimer, dt);
    ageSystemFeed(client, dt);
    refreshWindowTitle(client);
    clampDown(client->moduleBarTimer, dt);
    pollUpdateCheck(client);
    return true;
}

// The gates between the network step and flight; false when one of them ends the frame.
bool passWorldGates(GameClient* client) {
    if (client->serverDisconnectScreen) {
        stopThrust(client);
        return false;
    }
    runUndockStep(client);
    // Asked a second time because the network step, the phase jump and undocking have run since
    // runAlwaysSteps looked.
    if (isEscortMissionOver(client)) {
        dropInput(client);
        return false;
    }
    return true;
}

// False while the ship may not fly yet: a zone not entered, a ship record awaiting the server,
// a route calibration, the casino or a ship being stored.
bool passFlightGates(GameClient* client) {
    // Only an online ship outside the wreckage field waits for its zone; with networkStarted unset
    // this is false and the ship may fly.
    const bool zonePending = client->networkStarted && client->network.isOnline() &&
                             !client->inAlienWreckageField && !client->network.isZoneActive();
    if (zonePending || client->pendingShipRecordAck != 0) {
        if (zonePending) clearCorrectionOffset(client);
        stopOwnDrive(client);
        haltOwnVelocity(client);
        dropInput(client);
        return false;
    }
    // This is no gate of its own: the velocity is kept and the checks below still decide whether
    // the frame goes on.
    if (client->layerTransferActive) {
        stopOwnDrive(client);
        dropInput(client);
    }
    // Zero already counts as a running calibration; only a negative value means none.
    if (client->routeCalibration >= 0) {
        allStop(client, false);
        haltOwnVelocity(client);
        dropInput(client);
        return false;
    }
    if (client->inCasino || isShipBeingStored(client)) {
        stopOwnDrive(client);
        haltOwnVelocity(client);
        // Only the sound is cut here. Unlike dropInput, this leaves the held thrust and steer
        // values alone.
        client->audio.setThrusterLoop(false);
        return false;
    }
    return true;
}

void stepWorld(GameClient* client, float dt, FlightControlBits controls) {
    stepModuleTimers(client, dt);
    drainPhaseCloak(client, dt);
    stepFieldZones(client, dt);
    // Closing the wreckage field ends the step before any movement or shots; entering the portal
    // lets the rest of it run.
    if (touchUnknownPortal(client)) return;
    releaseGateContacts(client);
    transitStep(client);
    if (client->escortMode) moveEscortDockPoint(client);
    stepOwnShip(client, dt, controls);
    stepWeaponFire(client);
    for (ZoneEntity& e : client->entities)
        clampDown(e.shieldFlash, dt);
    // Machine pilots and ship-to-ship contacts are simulated here only without a network session.
    // Projectiles have one more case: they also run in the wreckage field.
    const bool local = !client->networkStarted;
    if (local) stepMachinePilots(client, dt);
    stepAllShips(client, dt);
    // Contacts need the positions stepAllShips has just reached, and their damage must land before
    // destroyWreckedShips so that a ship broken by a collision goes in the same frame.
    if (local) resolveShipContacts(client);
    destroyWreckedShips(client);
    turnObstacles(client, dt);
    stepGunShots(client, dt);
    updateMissiles(client, dt);
    if (local || client->inAlienWreckageField) updateProjectiles(client, dt);
    ageEmpPulseRings(client, dt);
    // Gun shots: spent shots leave the list once mines have had their turn at them.
    removeSpentShots(client);
    stepEffects(client, dt);
    const ZoneEntity& own = client->entities[0];
    // Decided after destruction, so a ship lost in this frame falls silent at once.
    client->audio.setThrusterLoop(own.alive && (own.thrust || own.reverse));
}

}  // namespace

void simulateFrame(GameClient* client, float dt) {
    if (!runAlwaysSteps(client, dt)) return;

    const FlightControlBits earlyControls = readFlightControls(client);
    client->clientClock += dt;
    // Summed in double because a float total stops growing by small steps: at 16,777,216 it can no
    // longer add 1. The velocity is the one from before this frame's movement.
    client->travelledX += static_cast<double>(client->entities[0].vx) * dt;
    client->travelledY += static_cast<double>(client->entities[0].vy) * dt;
    // The comms window shows its log while the newest line is young.
    for (ChatLine& line : client->chatLog)
        line.age += dt;
    if (client->outOfWorld) {
        networkStep(client, dt, earlyControls);
        return;
    }

    // Timers fall before the network step, so one set by a later step keeps its full length until
    // the next frame.
    countDownTimers(client, dt);
    networkStep(client, dt, earlyControls);
    phaseJumpStep(client, dt);
    updateForgeWarnings(client);
    if (!passWorldGates(client)) return;

    // Read afresh, since the steps in between may have changed what the pilot can control.
    const FlightControlBits controls = readFlightControls(client);
    updateMarket(client, dt);
    updateForgeJobStatus(client, dt);
    checkWaypointArrival(client);
    // The earlier outOfWorld check may be out of date by now: signing out after a hangar store,
    // for one, sets the flag.
    if (client->outOfWorld || client->frontEndTransition) return;
    if (transferWaitStep(client, dt)) return;
    if (!passFlightGates(client)) return;
    stepWorld(client, dt, controls);
}

}  // namespace halcyra
