/*
 * Advances the pilot's own ship, entity 0, by one frame. stepOwnShip tries the states in a fixed
 * order: a dead ship waits for the recovery key, a docked one is held at its berth, one told to
 * stop in a harmonic field is held still, and any other flies. Flying copies the entity into
 * motion and energy structs, lets hazards and the flight model work on them, and writes them back.
 * Control words given in flight or in a harmonic hold are recorded for the network unless the
 * server is steering.
 */
#include "sim/flight/own_ship_step.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/nav/station_proximity.h"
#include "net/messages/zone_layout.h"
#include "rules/item_kinds.h"
#include "rules/item_stats.h"
#include "rules/ship_performance.h"
#include "shell/routing/input_predicates.h"
#include "sim/combat/effects.h"
#include "sim/flight/flight_model.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/modules/mining.h"
#include "sim/modules/module_activation.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "sim/zones/world_hazards.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr float kStationBerthOffset = 78.0f;  // a docked ship rests this far below its berth
constexpr float kDepotBerthOffset = 300.0f;
constexpr float kDockedShieldRepair = 35.0f;
constexpr float kDockedHullRepair = 20.0f;
constexpr float kDockedCapacitorRecharge = 45.0f;
constexpr float kExhaustDistance = 28.0f;
constexpr Color kExhaustColour{0.2f, 0.75f, 1.0f, 1.0f};
constexpr float kExhaustSpeed = 70.0f;
constexpr int kRecoveryKey = 'R';
constexpr float kHarmonicStopNoticeSeconds = 2.2f;

// The first match wins: a dockable structure in range, then the trading outpost, then the forge.
// The Nexus is the fallback, so there is a point in every case. Larger y is further down, which is
// why the offsets are added.
WorldPoint berthPoint(const GameClient* client) {
    if (const ZoneSite* site = dockableStructureInRange(client)) {
        const float below =
            isDockedAtTrainingGrounds(client) ? kStationBerthOffset : kDepotBerthOffset;
        return {site->x, site->y + below};
    }
    if (isNearTradingOutpost(client))
        return {client->tradingOutpostPoint.x, client->tradingOutpostPoint.y + kStationBerthOffset};
    const WorldPoint dock =
        isDockedAtForge(client) ? client->forgeDockPoint : client->nexusDockPoint;
    return {dock.x, dock.y + kStationBerthOffset};
}

// Position and velocity are written anew every frame, so nothing that moved the ship in between
// can carry it off the berth.
void holdAtBerth(GameClient* client, float dt) {
    ZoneEntity& own = client->entities[0];
    const WorldPoint berth = berthPoint(client);
    own.x = berth.x;
    own.y = berth.y;
    own.vx = 0;
    own.vy = 0;
    own.thrust = own.reverse = own.boost = 0;
    // The training grounds are an arena, not a repair yard.
    if (isDockedAtTrainingGrounds(client)) return;
    const ShipMaxima& m = client->shipMaxima;
    // The cap cuts the last step short: with a maximum of 100, 90 shields and half a second give
    // 100, not 107.5.
    own.shields = std::min(m.maxShields, own.shields + kDockedShieldRepair * dt);
    own.hull = std::min(m.maxHull, own.hull + kDockedHullRepair * dt);
    own.capacitor = std::min(m.maxCapacitor, own.capacitor + kDockedCapacitorRecharge * dt);
}

// The capacitor the ship keeps back while boosting: enough for one shot of the hungriest weapon
// that has a target.
float targetedWeaponReserve(const GameClient* client, float floor) {
    // Starting from the floor means the result is never below it. The costs are compared, not
    // added: a floor of 10 with shots of 6 and 25 gives 25.
    float reserve = floor;
    for (size_t s = 0; s < client->moduleSlots.size(); ++s) {
        const ModuleSlot& slot = client->moduleSlots[s];
        // Targets and modules share one index, so a slot counts only when it holds a module and
        // its own target is set.
        if (client->weaponTargets[s].id == 0 || !slot.present) continue;
        const float cost = isMissileWeaponKind(slot.kind)
                               ? missileCapacitorPerLaunch(slot.kind, slot.params[4])
                               : gunCapacitorPerShot(slot.kind, slot.params[4]);
        reserve = std::max(reserve, cost);
    }
    return reserve;
}

// The order matters: power priority first, then performance, hazards, the flight step and the copy
// back. An energy change made between filling the structs and the copy back must go into them, or
// it is overwritten.
void flyOwnShip(GameClient* client, float dt, FlightControlBits controls) {
    ZoneEntity& own = client->entities[0];
    ShipRecord record;
    buildActiveShipRecord(client, record);
    advancePowerPriority(record, dt);
    // The new splits and maxima go to the client before liveShipPerformance reads it, so that it
    // works from this frame's values. Current hull is not taken from the record.
    client->powerPriority.shieldSplit = record.shieldSplit;
    client->powerPriority.capacitorSplit = record.capacitorSplit;
    client->shipMaxima.maxShields = record.maxShields;
    client->shipMaxima.maxCapacitor = record.maxCapacitor;
    client->shipMaxima.maxHull = record.maxHull;
    own.shields = record.shields;
    own.capacitor = record.capacitor;

    ShipPerformance perf = liveShipPerformance(client);

    ShipMotion motion{own.x, own.y, own.vx, own.vy, own.angle, own.angularVelocity, own.boostLock};
    ShipEnergy energy{own.shields,
                      own.hull,
                      own.capacitor,
                      client->shipMaxima.maxShields,
                      client->shipMaxima.maxHull,
                      client->shipMaxima.maxCapacitor,
                      own.hitTimer};
    // Hazards act before the step, at the position the ship had when the frame began, so their
    // effect on performance already counts in this frame's movement.
    applyHazardFieldEffects(client, perf, energy, WorldPoint{own.x, own.y}, dt);
    headingTarget(perf) = client->autopilot.headingTarget;
    const bool serverSteers = isPilotSessionActive(client);
    const FlightStepResult r =
        stepShipFlight(motion, energy, perf, controls, dt, zoneBounds, client, serverSteers);
    // While the server steers, the pilot's controls are not what moves the ship, so they stay out
    // of the input record.
    if (client->networkStarted && !serverSteers)
        client->network.recordFlightInput(dt, controls, client->autopilot.headingTarget);

    own.x = motion.x;
    own.y = motion.y;
    own.vx = motion.vx;
    own.vy = motion.vy;
    own.angle = motion.angle;
    own.angularVelocity = motion.angularVelocity;
    own.boostLock = motion.boostLocked;
    own.shields = energy.shields;
    own.hull = energy.hull;
    own.capacitor = energy.capacitor;
    own.hitTimer = energy.hitTimer;
    // Only offline play acts on the step's shield results here; with the network started, they are
    // passed over.
    if (!client->networkStarted) {
        client->shieldsAwaitingClearance = r.shieldRaiseBlocked;
        if (r.shieldsEngaged) {
            own.shieldFlash = kShieldsEngagedFlash;
            postNotice(client, "SHIELDS ENGAGED", 2);
        }
    }
    own.thrust = r.thrusting;
    own.reverse = r.reversing;
    own.boost = r.boosting;
    if (r.blocked) {
        // A blocked ship is shown exactly where the simulation stopped it, since a leftover
        // correction offset would draw it away from the point of contact.
        clearCorrectionOffset(client);
        // Taking the larger value keeps a longer flash that is already running from being cut
        // short.
        if (own.shields > 0) own.shieldFlash = std::max(own.shieldFlash, kShieldStruckFlash);
    }
    if (own.boost) {
        // Sparks start 28 behind the centre, against the heading: at angle 0 and x = 100, they
        // appear at x = 72.
        const float behindX = own.x - std::cos(own.angle) * kExhaustDistance;
        const float behindY = own.y - std::sin(own.angle) * kExhaustDistance;
        spawnSparks(client, Vec2{behindX, behindY}, kExhaustColour, 1, kExhaustSpeed, 1.0f);
    }
    client->inputHoldTimer = 0;
}

// A control word that asks to stop in a harmonic field holds the ship still there instead of
// flying it, as the replay of unacknowledged input does from the server's pose; the input is
// recorded all the same so that the replay meets the same word. The server hears of each stay
// once (a refused send is tried again the next frame), the pilot sees its notice once.
bool holdInHarmonicField(GameClient* client, float dt, FlightControlBits controls) {
    ZoneEntity& own = client->entities[0];
    // Returns before anything is changed, so flyOwnShip gets the ship untouched.
    if ((controls & kStopInHarmonicField) == 0 ||
        !isInHarmonicField(client, WorldPoint{own.x, own.y}))
        return false;
    // Without this, the ship would still glide on screen while the offset eases away.
    clearCorrectionOffset(client);
    own.vx = 0;
    own.vy = 0;
    own.thrust = own.reverse = own.boost = 0;
    client->inputHoldTimer = 0;
    client->audio.setThrusterLoop(false);
    // The flag is tested first, so nothing more is sent once a send has succeeded.
    if (!client->harmonicStopReported && client->network.sendHarmonicFieldStop())
        client->harmonicStopReported = 1;
    if (!client->harmonicStopNoticeShown) {
        client->harmonicStopNoticeShown = 1;
        postNotice(client, "HARMONIC FIELD  WEAPONS INHIBITED  ALL STOP",
                   kHarmonicStopNoticeSeconds);
    }
    if (client->networkStarted && !isPilotSessionActive(client))
        client->network.recordFlightInput(dt, controls, client->autopilot.headingTarget);
    return true;
}

void awaitRecovery(GameClient* client) {
    ZoneEntity& own = client->entities[0];
    own.thrust = own.reverse = own.boost = 0;
    // Runs every frame while the ship is dead, so recoveryRequested is what keeps a held key from
    // sending a request per frame. In escort mode the key does nothing.
    if (client->escortMode || client->recoveryRequested) return;
    if (!isKeyHeld(client, kRecoveryKey)) return;
    resetWorldTuning(client, true);
    own.powerUpKind = 0;
    own.powerUpTime = 0;
    client->overchargeTimer = 0;
    client->phaseCloakLevel = 0;
    client->recoveryRequested = 1;
    client->network.sendRecoverPilot();
    postNotice(client, "LOCATING SAFE RECOVERY VECTOR", 3);
}

}  // namespace

// Raises the weapon reserve to the costliest targeted shot and takes the mining drain off the
// recharge. The recharge has no floor here: a rate of 8 with a drain of 12 gives -4.
ShipPerformance liveShipPerformance(const GameClient* client) {
    ShipPerformance perf = ownShipPerformance(client);
    weaponReserve(perf) = targetedWeaponReserve(client, weaponReserve(perf));
    perf.capacitorRecharge -= miningLaserDrainRate(client);
    return perf;
}

void stepOwnShip(GameClient* client, float dt, FlightControlBits controls) {
    if (!client->entities[0].alive) {
        awaitRecovery(client);
        return;
    }
    if (client->docked) {
        holdAtBerth(client, dt);
        return;
    }
    if (holdInHarmonicField(client, dt, controls)) return;
    // A frame that gets this far ends the stay in the field, so the next hold is reported to the
    // server and announced to the pilot again.
    client->harmonicStopReported = 0;
    client->harmonicStopNoticeShown = 0;
    flyOwnShip(client, dt, controls);
}

}  // namespace halcyra
