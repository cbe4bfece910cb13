/*
 * Runs one frame of the game-server connection. The client is ticked first, then the timers and
 * watches run whether or not the pilot is logged in, and after that either the login step or the
 * server's results follow. Requests in flight are tracked by pending ids on the client, where 0
 * means that nothing is waiting. A result step may end the frame early, so the order of the calls
 * decides what is still applied.
 */
#include "sim/events/network_step.h"

#include <algorithm>
#include <span>
#include <string>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/targets/contact_list.h"
#include "sim/combat/destroyed_object_effects.h"
#include "sim/combat/pilot_hit_flashes.h"
#include "sim/commands/login_completion.h"
#include "sim/events/fitting_results.h"
#include "sim/events/link_quality.h"
#include "sim/events/mode_results.h"
#include "sim/events/own_pilot_record.h"
#include "sim/events/own_ship_state_sync.h"
#include "sim/events/ship_record_ack.h"
#include "sim/events/zone_events.h"
#include "sim/missions/freighter_track.h"
#include "sim/notices.h"
#include "sim/station_steps/hangar_store_step.h"
#include "sim/travel/route_calibration.h"

namespace halcyra {

namespace {

// Front-end states below this one still belong to the login, so networkStep runs the login step
// for them instead of applying results.
constexpr int32_t kFrontEndFirstInWorldState = 2;
constexpr uint8_t kRiftOutOfRange = 3;
constexpr float kTransitCooldownAfterRefusal = 0.5f;

// A negative autopilot heading means that none is set; the ship's present angle is then sent,
// which asks for no turn.
float frameTargetHeading(const GameClient* client) {
    const float steered = client->autopilot.headingTarget;
    return steered >= 0.0f ? steered : client->entities[0].angle;
}

// Steps 1 and 2: nothing is ticked before the connection has been started.
bool tickNetwork(GameClient* client, float dt, FlightControlBits controls) {
    // Objects destroyed before the start are taken and dropped, so they leave no effects to spawn
    // later.
    if (!client->networkStarted) {
        client->network.takeDestroyedObjects();
        return false;
    }
    OwnShipStatus status = defaultMessageImage<MessageType::OwnShipStatus>();
    client->network.tick(dt, buildOwnShipStatus(client, status), controls,
                         frameTargetHeading(client));
    refreshServerContacts(client);
    return true;
}

// Steps 3 to 12: what runs on every started frame, logged in or not.
void runTimersAndWatches(GameClient* client, float dt) {
    runRouteCalibration(client, dt);
    applyRiftEntryResults(client);
    updateLinkQuality(client, dt);
    handleServerDisconnect(client);
    watchBurstSpending(client);
    ageHitFlashes(client, dt);
    watchPilotShields(client);
    applyOwnPilotRecord(client, dt);
    runHangarStoreTimers(client, dt);
    // An empty name from the client keeps the text shown so far.
    if (client->network.isOnline() && !client->network.pilotName().empty())
        client->pilotNameText = client->network.pilotName();
}

// Steps 15 to 19: the server's results of the frame, once the pilot is in.
void applyServerResults(GameClient* client, float dt) {
    applyZoneEvents(client);
    // False means that an accepted leave ended the session, so nothing behind it may be applied.
    // The lobby check below likewise ends the step while the mission waits, and the cargo timeout
    // at the end then stands still too.
    if (!applyModeResults(client)) return;
    if (!followEscortLobby(client)) return;
    trackFreighter(client, dt);
    applyShipRecordUpdates(client);
    applyFittingResults(client);
    runShipRecordAck(client, dt);
    applyHangarStoreResults(client);
    spawnDestroyedObjectEffects(client);
    syncOwnShipState(client, dt);
    runCargoResponseTimeout(client, dt);
}

}  // namespace

// The wreckage flag wins over the current zone kind. The record passed in is changed and returned,
// so the call can stand directly in the tick's arguments.
OwnShipStatus& buildOwnShipStatus(const GameClient* client, OwnShipStatus& status) {
    const uint32_t zoneCode = client->inAlienWreckageField
                                  ? kAlienWreckageZoneNumber
                                  : static_cast<uint32_t>(client->currentZoneKind);
    // Only the four bytes of the zone code are written; the rest of the image keeps its contents.
    ByteWriter out(std::span<uint8_t>(status).subspan(kOwnShipStatusZoneCodeOffset));
    out.u32(zoneCode);
    return status;
}

void dropZoneTransition(GameClient* client) {
    client->zoneTransitionState = 0;
    client->zoneTransitionTimer = 0.0f;
    client->zoneTransitionKind = 0;
    client->zoneTransitionTarget = -1;
}

// An answer counts only when both the request id and the instance match the pending ones. With
// request 7 for instance 42 pending, a result for 7 and 42 with code 3 drops the transition, stops
// the ship and posts the out-of-range text; any other nonzero code posts the cancelled text.
void applyRiftEntryResults(GameClient* client) {
    for (const RiftEntryResultMessage& result : client->network.takeRiftEntryResults()) {
        const std::span<const uint8_t, sizeof(RiftEntryResultMessage)> r(result);
        if (loadU32<8>(r) != client->pendingTransitRequestId ||
            client->pendingTransitRequestId == 0 ||
            loadU32<16>(r) != client->pendingTransitInstance)
            continue;
        // Cleared before the code is looked at, so a second answer to the same request is skipped.
        // Code 0 leaves the transition running.
        client->pendingTransitRequestId = 0;
        const uint8_t code = loadU8<24>(r);
        if (code == 0) continue;
        dropZoneTransition(client);
        allStop(client, false);
        client->transitCooldown = kTransitCooldownAfterRefusal;
        postNotice(client,
                   code == kRiftOutOfRange ? "RIFT ENTRY OUT OF RANGE · DOUBLE-CLICK TO RETRY"
                                           : "RIFT ENTRY UNAVAILABLE · TRANSFER CANCELLED",
                   4.0f);
    }
}

// Going from 500 to 380 posts a spend of 120, while a rise to 450 only moves the baseline. The
// comparison also keeps the unsigned subtraction from wrapping. Offline the baseline is forgotten,
// so the first balance after a reconnect is never reported as spending.
void watchBurstSpending(GameClient* client) {
    if (!client->network.isOnline()) {
        client->lastBurstBalance = 0;
        client->lastBurstBalanceKnown = 0;
        return;
    }
    const uint64_t balance = client->network.burstBalance();
    if (client->lastBurstBalanceKnown && balance < client->lastBurstBalance)
        postNotice(client, "BURST SPENT  -" + std::to_string(client->lastBurstBalance - balance),
                   2.6f);
    client->lastBurstBalance = balance;
    client->lastBurstBalanceKnown = 1;
}

// Clearing the id makes the timeout fire once per action. The outcome is unknown by then, hence
// the text that asks the pilot to check the cargo first.
void runCargoResponseTimeout(GameClient* client, float dt) {
    if (client->pendingCargoActionId == 0) return;
    client->pendingCargoActionTimer -= dt;
    if (client->pendingCargoActionTimer > 0.0f) return;
    client->pendingCargoActionId = 0;
    client->cargoActionPendingText.clear();
    client->cargoStatusText = "NO CARGO RESPONSE · CHECK CARGO BEFORE RETRY";
    postNotice(client, client->cargoStatusText, 4.0f);
}

void networkStep(GameClient* client, float dt, FlightControlBits controls) {
    if (!tickNetwork(client, dt, controls)) return;
    runTimersAndWatches(client, dt);
    if (client->frontEndState < kFrontEndFirstInWorldState) {
        runLoginStep(client);
        return;
    }
    // The login step above runs even while offline; results need a live connection.
    if (!client->network.isOnline()) return;
    applyServerResults(client, dt);
}

}  // namespace halcyra
