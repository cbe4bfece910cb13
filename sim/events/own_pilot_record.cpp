/*
 * Brings the own ship in line with the server's latest record of it. The record's pose and energy
 * are first advanced by the inputs the server had not applied yet, and the outcome is compared
 * with the ship as it flies here. Depending on the error and on the flags that come with the
 * record, the ship jumps, is corrected through the reconciliation offset, or glides part of the
 * way. Life, docking and cloak follow afterwards, and their one-time actions depend on comparing
 * the old local value with the new one before it is overwritten. The ship itself is entity 0,
 * shared with the rest of the client.
 */
#include "sim/events/own_pilot_record.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "net/messages/own_pilot_replay.h"
#include "rules/ship_classes.h"
#include "shell/world_reset.h"
#include "sim/combat/effects.h"
#include "sim/flight/flight_model.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/flight/own_ship_step.h"
#include "sim/flight/pose_correction.h"
#include "sim/modules/module_activation.h"
#include "sim/notices.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {

namespace {

// Differences below these are no correction at all.
constexpr float kChangedPosition = 0.01f;
constexpr float kChangedVelocity = 0.1f;
constexpr float kChangedHeading = 0.001f;
// While a resynchronisation runs the ship glides toward the server: at most this far and this
// much heading per record, and this share of the server's velocity.
constexpr float kResyncStep = 18;
// Also keeps the glide from dividing by an error of zero.
constexpr float kResyncMinimumError = 0.001f;
constexpr float kResyncVelocityShare = 0.15f;
constexpr float kResyncTurn = 0.12f;
constexpr float kShieldDropNoticed = 0.01f;
constexpr Color kOwnExplosionColour{0.05f, 0.65f, 1.0f, 1.0f};
// A cloak the server reports engaged runs as one engaged here: full, first drain in 3 s.
constexpr float kCloakEngagedLevel = 1.0f;
constexpr float kCloakFirstDrainSeconds = 3.0f;

float lengthOf(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The server's flag says disarmed, so it is inverted here: a set bit gives shieldsArmed 0.
void takeTrainingAndShieldSwitches(GameClient* client, const OwnPilotFields& r) {
    client->trainingArenaActive = r.trainingState != kTrainingNone ? 1 : 0;
    client->trainingSparring = r.trainingState == kTrainingSparring ? 1 : 0;
    client->arenaOrientationSeconds = r.orientationSeconds;
    client->trainingExitSeconds = r.exitSeconds;
    client->squadNumber = r.squadNumber;
    client->shieldsArmed = (r.flags & kOwnPilotShieldsDisarmed) ? 0 : 1;
    client->shieldsAwaitingClearance = (r.flags & kOwnPilotShieldsAwaitClearance) ? 1 : 0;
}

// Shields raised from nothing are announced; a drop flashes them as a hit.
void watchOwnShields(GameClient* client, float shields) {
    // The comparison is with the previous record, not with own.shields, which holds replayed
    // values; a drop that is only predicted here therefore causes no flash. From 40, a record of
    // 39.995 stays quiet and one of 39.9 flashes.
    ZoneEntity& own = client->entities[0];
    const float before = client->lastOwnShields;
    if (before == 0 && shields > 0) {
        own.shieldFlash = kShieldsEngagedFlash;
        postNotice(client, "SHIELDS ENGAGED", 2);
    } else if (before > 0 && shields < before - kShieldDropNoticed) {
        own.shieldFlash = kShieldStruckFlash;
    }
    // Stored even after a drop too small to notice, so a slow drain below 0.01 per record never
    // flashes.
    client->lastOwnShields = shields;
}

// Flies the inputs the server had not applied from its pose, exactly as the frames flew them.
void replayInputs(GameClient* client, ShipMotion& pose, ShipEnergy& values) {
    // Read once for the whole replay; each step works on its own copy, so one step's hazard
    // effects do not pile up in the next.
    const ShipPerformance performance = liveShipPerformance(client);
    for (const ReplayStep& step : client->replaySteps) {
        // A stop inside the harmonic field holds the ship still for the whole step: neither the
        // hazards nor the flight model run for it.
        if ((step.controls & kStopInHarmonicField) &&
            isInHarmonicField(client, WorldPoint{pose.x, pose.y})) {
            pose.vx = 0;
            pose.vy = 0;
            continue;
        }
        // Each step is one frame of its own: the hazards act on that frame's performance only.
        ShipPerformance stepPerformance = performance;
        // Must come before the flight step, which uses the performance and energy the hazards have
        // changed.
        applyHazardFieldEffects(client, stepPerformance, values, WorldPoint{pose.x, pose.y},
                                step.seconds);
        headingTarget(stepPerformance) = step.targetHeading;
        stepShipFlight(pose, values, stepPerformance, step.controls, step.seconds, zoneBounds,
                       client, false);
    }
}

void takePose(ZoneEntity& own, const ShipMotion& pose) {
    own.x = pose.x;
    own.y = pose.y;
    own.vx = pose.vx;
    own.vy = pose.vy;
    own.angle = pose.angle;
    own.angularVelocity = pose.angularVelocity;
}

// While the server catches up with inputs it has not seen, the ship glides toward its pose
// instead of jumping back and forth.
void glideTowardPose(ZoneEntity& own, const ShipMotion& pose, WorldPoint delta, float error) {
    // With an error of 90 the share is 18 / 90 = 0.2, so the ship moves 18 units along the delta;
    // with an error of 6 the share is 1 and the gap closes fully.
    if (error > kResyncMinimumError) {
        const float share = std::min(kResyncStep, error) / error;
        own.x += delta.x * share;
        own.y += delta.y * share;
    }
    // A server velocity of 100 against a local 20 gives 15 + 17 = 32.
    own.vx = kResyncVelocityShare * pose.vx + (1 - kResyncVelocityShare) * own.vx;
    own.vy = kResyncVelocityShare * pose.vy + (1 - kResyncVelocityShare) * own.vy;
    // The difference is wrapped before it is clamped, so the ship turns the short way round. An
    // error of 0.5 turns it by 0.12 and leaves 0.38 for later records.
    const float turn = std::clamp(wrapAngle(pose.angle - own.angle), -kResyncTurn, kResyncTurn);
    own.angle = wrapAngle(own.angle + turn);
}

// Called on the change from alive to dead only, after the corrected pose has been taken, so the
// explosion appears where the ship ended up.
void loseOwnShip(GameClient* client) {
    ZoneEntity& own = client->entities[0];
    own.alive = 0;
    own.thrust = own.reverse = own.boost = 0;
    spawnExplosionEffect(client, Vec2{own.x, own.y}, kOwnExplosionColour,
                         shipClass(client->activeShipClass).drawSize, 1.0f);
    client->audio.playExplosion();
    // An escort mission revives the ship itself; elsewhere the pilot is recovered once, until
    // the server's ship-loss event clears the latch.
    if (client->escortMode || client->recoveryRequested) return;
    // Set with the request, so a further loss before the latch is cleared sends no second one.
    client->recoveryRequested = 1;
    client->network.sendRecoverPilot();
    postNotice(client, "SHIP DESTROYED  RECOVERING PILOT TO NEAREST STARBASE", 4);
}

}  // namespace

// Does nothing in a frame without a new record. The frame time is unused because the correction
// limits count per record, not per second.
void applyOwnPilotRecord(GameClient* client, float) {
    BaselinePilot record{};
    bool snap = false;
    bool resync = false;
    if (!client->network.takeOwnPilotState(record, client->replaySteps, snap, resync)) return;
    const OwnPilotFields r = readOwnPilotState(record);
    ZoneEntity& own = client->entities[0];

    takeTrainingAndShieldSwitches(client, r);
    watchOwnShields(client, r.shields);

    // Pose and energy are working copies that the replay advances; the ship is not touched until
    // the errors have been measured against it.
    ShipMotion pose{
        r.x, r.y, r.vx, r.vy, r.heading, r.turnRate, r.boostLocked ? uint8_t{1} : uint8_t{0}};
    ShipEnergy values{r.shields, r.hull,         r.capacitor, r.maxShields,
                      r.maxHull, r.maxCapacitor, own.hitTimer};
    // A server-driven engine state is the server's pose alone.
    const bool serverPoseOnly = r.engineState != 0;
    if (!serverPoseOnly) replayInputs(client, pose, values);

    // Points from the local ship to the server's pose, the direction in which the glide adds it.
    const WorldPoint delta = wrappedDelta(WorldPoint{own.x, own.y}, WorldPoint{pose.x, pose.y});
    const float positionError = lengthOf(delta.x, delta.y);
    const float velocityError = lengthOf(pose.vx - own.vx, pose.vy - own.vy);
    const float headingError = std::fabs(wrapAngle(pose.angle - own.angle));
    client->correctionError = {positionError, velocityError, headingError};
    // A snap is hard whatever the error. During a resynchronisation large errors are expected, so
    // the limits are not applied; otherwise one figure over its limit is enough.
    const bool hard = snap || (!resync && (positionError > kSnapPositionError ||
                                           velocityError > kSnapVelocityError ||
                                           headingError > kSnapHeadingError));
    const bool changed = positionError > kChangedPosition || velocityError > kChangedVelocity ||
                         headingError > kChangedHeading;
    // Each record is counted at most once, and hard goes before soft.
    if (hard)
        ++client->correctionCounts.hard;
    else if (changed)
        ++client->correctionCounts.soft;

    // Saved before the pose is overwritten, since the reconciliation needs to know where the ship
    // was.
    const WorldPoint previousPosition{own.x, own.y};
    const WorldPoint previousVelocity{own.vx, own.vy};
    const float previousAngle = own.angle;
    // In these cases the pose is taken outright and the offset cleared, even when the error is
    // small.
    if (snap || serverPoseOnly || isPilotSessionActive(client)) {
        takePose(own, pose);
        clearCorrectionOffset(client);
    } else if (!resync) {
        // Outside a resynchronisation the pose is taken in full as well; only a correction below
        // the hard limits goes on to the reconciliation.
        takePose(own, pose);
        if (hard) {
            clearCorrectionOffset(client);
        } else {
            wrapPositionXY(own.x, own.y);
            reconcileOwnShipPosition(client, previousPosition, previousVelocity, previousAngle);
        }
    } else {
        glideTowardPose(own, pose, delta, positionError);
        wrapPositionXY(own.x, own.y);
        reconcileOwnShipPosition(client, previousPosition, previousVelocity, previousAngle);
    }

    own.boostLock = r.boostLocked ? 1 : 0;
    // These three are the replayed values, so energy changes from inputs the server has not
    // applied yet stay visible. The maxima and the boost lock come straight from the record.
    own.shields = values.shields;
    own.hull = values.hull;
    own.capacitor = values.capacitor;
    client->shipMaxima = ShipMaxima{r.maxShields, r.maxCapacitor, r.maxHull};
    client->designDigits = r.hullDesign;

    // Read before loseOwnShip or the revival changes it, as the offset check further down needs
    // the old value too.
    const bool wasAlive = own.alive != 0;
    const bool alive = (r.flags & kOwnPilotAlive) != 0;
    if (wasAlive && !alive)
        loseOwnShip(client);
    else if (!wasAlive && alive)
        own.alive = 1;

    const bool wasDocked = client->docked != 0;
    const bool docked = (r.flags & kOwnPilotDocked) != 0;
    client->docked = docked ? 1 : 0;
    // A change of life or dock state is no flight error, so nothing of an earlier correction may
    // carry over it.
    if (wasAlive != alive || wasDocked != docked) clearCorrectionOffset(client);
    // Runs after the pose has been taken, so the halt acts on the new motion and not on one about
    // to be replaced.
    if (wasDocked && !docked) haltOwnShip(client);

    own.thrust = (r.flags & kOwnPilotThrust) ? 1 : 0;
    own.reverse = (r.flags & kOwnPilotReverse) ? 1 : 0;
    own.boost = (r.flags & kOwnPilotBoost) ? 1 : 0;

    // The cloak is filled only when it is not already running here. Filling it with every record
    // would undo the local drain and restart its timer each time.
    if (!(r.flags & kOwnPilotCloaked)) {
        client->phaseCloakLevel = 0;
        client->phaseCloakDrainTimer = 0;
    } else if (client->phaseCloakLevel <= 0) {
        client->phaseCloakLevel = kCloakEngagedLevel;
        client->phaseCloakDrainTimer = kCloakFirstDrainSeconds;
    }
}

}  // namespace halcyra
