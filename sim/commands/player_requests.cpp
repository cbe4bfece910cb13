/*
 * Carries out the pilot's docking, undocking, hangar, depot, squad, bookmark and mining commands.
 * Checks on local state come first, then a message goes to the network client, and the request id,
 * timer or flag it leaves in the client shows that an answer is awaited. Those values also hold
 * back later commands: a pending depot answer or trade stops an undock, and a store that ends the
 * session does too. Docking and laser assignment can also be carried out locally, by changing the
 * client directly when no network was started.
 */
#include "sim/commands/player_requests.h"

#include <algorithm>
#include <span>
#include <string>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "frontend/squad_dialog.h"
#include "hud/nav/station_proximity.h"
#include "hud/targets/contact_list.h"
#include "net/wire/wire_fields.h"
#include "net/wire/zone_action_codes.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"
#include "sim/flight/flight_controls.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"
#include "sim/station_steps/depot_board_step.h"
#include "sim/travel/dock_buttons.h"
#include "sim/travel/docking.h"
#include "sim/travel/zone_travel.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr uint8_t kNavigationCancel = 1;
constexpr uint8_t kNavigationPending = 1;

constexpr float kDockCooldownSeconds = 0.5f;

constexpr float kHangarStoreAnswerSeconds = 8.0f;
constexpr float kBookmarkAnswerSeconds = 8.0f;
constexpr float kDepotRefreshSeconds = 15.0f;

// The DepotRequest image from the depot structure on: structure, mode, the request or claim,
// and the units the board shows delivered for it.
constexpr size_t kDepotStructureOffset = 16;

// Used by the local dock, so the station opens on page 0 with no menu, filter list or popup left
// over from an earlier visit.
void clearStationSelections(GameClient* client) {
    client->stationPage = 0;
    client->itemMenuState = -1;
    client->itemMenuItem = -1;
    client->itemMenuAction = -1;
    client->refitTargetSlot = -1;
    client->cargoFilterDropdownOpen = 0;
    client->actionPopupOpen = 0;
}

void enterCasino(GameClient* client) {
    // Set before the checks, so a refused or failed entry also holds off the next dock press for
    // half a second.
    client->dockCooldown = kDockCooldownSeconds;
    if (!client->networkStarted || !client->network.isOnline()) {
        postNotice(client, "VEZE'V ORODEV REQUIRES ONLINE PLAY", 3.0f);
        return;
    }
    // The screen opens only after the request was accepted for sending; a failed send leaves the
    // ship flying as it was.
    if (!client->network.sendStationRequest(kStationEnterCasino, 0, 0, 1, 0, KenoPicks{}, 0))
        return;
    client->inCasino = 1;
    allStop(client, false);
    // The velocity is zeroed directly after the all stop, so no speed is left over while the
    // casino is open.
    client->entities[0].vx = 0;
    client->entities[0].vy = 0;
}

// An empty string passes too, so callers have to check the length themselves.
bool isAllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Without the server the lasers are set here; false (after the notice) when none can take the
// asteroid.
bool assignLasersLocally(GameClient* client, uint32_t asteroidId, bool assign, bool allLasers) {
    auto& lasers = client->miningLasers;
    if (!assign) {
        // A release frees each laser on the asteroid, whatever allLasers says, and succeeds even
        // when there was none.
        for (MiningLaserState& laser : lasers)
            if (laser.asteroidId == asteroidId) laser = MiningLaserState{};
        return true;
    }
    if (allLasers) {
        bool any = false;
        for (size_t i = 0; i < lasers.size(); ++i) {
            if (!isFittedMiningLaser(client, i)) continue;
            // Counts fitted lasers, not changed ones, so the call succeeds when they were already
            // on the asteroid.
            any = true;
            // A laser already working this asteroid keeps its state instead of starting from a
            // fresh one.
            if (lasers[i].asteroidId != asteroidId) lasers[i] = MiningLaserState{asteroidId};
        }
        return any;
    }
    // One laser on the asteroid satisfies a single assignment, so repeating the command does not
    // take a second idle laser.
    if (std::any_of(lasers.begin(), lasers.end(),
                    [&](const MiningLaserState& l) { return l.asteroidId == asteroidId; }))
        return true;
    const int32_t idle = findIdleMiningLaserSlot(client);
    if (idle < 0) return false;
    lasers[static_cast<size_t>(idle)] = MiningLaserState{asteroidId};
    return true;
}

}  // namespace

void requestDock(GameClient* client) {
    if (!dockButtonAvailable(client) || client->dockCooldown > 0) return;
    if (isNearCasino(client)) {
        enterCasino(client);
        return;
    }
    if (client->networkStarted) {
        if (!client->network.sendZoneAction(kZoneActionDock, 0, 0, 0)) {
            // The cooldown applies after a failed send as well, but the cloak is left as it is.
            client->dockCooldown = kDockCooldownSeconds;
            postNotice(client, "DOCKING LINK FAILED", 2.0f);
            return;
        }
        // The server's answer docks the ship.
        postNotice(client, "DOCK REQUEST SENT", 2.0f);
    } else {
        client->docked = 1;
        clearStationSelections(client);
        postNotice(client, client->escortMode ? "CONVOY CHECKPOINT DOCKED" : "NEXUS DOCKED", 3.0f);
    }
    // Reached after a sent request as well as after a local dock, so the cloak drops at once,
    // before the server has answered.
    client->phaseCloakLevel = 0;
    client->phaseCloakDrainTimer = 0;
    client->dockCooldown = kDockCooldownSeconds;
}

void requestUndock(GameClient* client) {
    client->squadNumberField.focused = 0;
    // A store that ends the session must find the ship still docked.
    if (client->exitAfterHangarStore || client->signOutAfterHangarStore) return;
    // Both waits are checked before returning, so the depot and the market text are each updated
    // when both are pending.
    bool waiting = false;
    if (client->depotRequestPending != 0) {
        client->depotStatusText = "WAIT FOR THE DEPOT RESPONSE";
        waiting = true;
    }
    if (client->pendingMarketRequestId != 0) {
        client->marketStatusText = "WAIT FOR THE CURRENT TRADE";
        waiting = true;
    }
    if (waiting) return;
    // The step is tried at once. If the flag is still set afterwards, the undock could not be
    // carried out yet and stays queued.
    client->undockRequested = 1;
    runUndockStep(client);
    if (client->undockRequested) postNotice(client, "UNDOCK QUEUED  WAITING FOR SHIP", 2.0f);
}

void cancelPendingNavigation(GameClient* client) {
    // Either sign is enough: a navigation started here may not be in the server's report yet, and
    // one in the report may not have been started here.
    if (client->serverNavigationActive ||
        serverNavigationReport(client).state == kNavigationPending)
        client->network.sendNavigationCommand(0, kNavigationCancel, 0, 0.0f, 0.0f);
    client->serverNavigationActive = 0;
}

void storeShipInHangar(GameClient* client, bool exitAfter, bool silent, bool signOutAfter) {
    NetworkClient& network = client->network;
    if (client->escortMode || !client->networkStarted || !network.isOnline() ||
        !(isDockedAtNexus(client) || isDockedAtForge(client))) {
        if (!silent)
            postNotice(client,
                       client->escortMode ? "ESCORT LOADOUTS ARE MISSION ONLY"
                                          : "ONLINE HANGAR BERTH REQUIRED",
                       3.0f);
        return;
    }
    if (client->hangarStoreInFlight) return;
    // The network step sends the store once the restored ship is confirmed and the zone is up.
    if (client->pendingShipRecordAck != 0 || !network.isZoneActive() ||
        client->hangarStoreDelay > 0) {
        client->hangarStoreRetry = 1;
        // The flags are only ever added to here, so a plain store that follows does not drop an
        // exit or sign-out asked for earlier.
        client->exitAfterHangarStore |= exitAfter;
        client->signOutAfterHangarStore |= signOutAfter;
        return;
    }
    client->hangarStoreFailed = 0;
    client->hangarStoreRetry = 0;
    ShipRecord record;
    client->hangarStoreRequestId = network.sendHangarStore(buildActiveShipRecord(client, record));
    // Id 0 means that nothing was sent. The in-flight flag stays clear, so another store can be
    // tried, and only a silent one is marked for a retry.
    if (client->hangarStoreRequestId == 0) {
        client->hangarStoreFailed = 1;
        client->hangarStoreRetry = silent;
        postNotice(client, "UNABLE TO CONTACT HANGAR", 3.0f);
        return;
    }
    client->hangarStoreTimer = kHangarStoreAnswerSeconds;
    client->hangarStoreInFlight = 1;
    client->hangarStoreSilent = silent;
    client->exitAfterHangarStore |= exitAfter;
    client->signOutAfterHangarStore |= signOutAfter;
    if (!silent) postNotice(client, "SECURING SHIP IN HANGAR", 3.0f);
}

void syncBookmarks(GameClient* client, const BookmarkRequestImage& request) {
    BookmarkRequestImage copy = request;
    BookmarkSaveStatus& status = client->bookmarkSaveStatus;
    status.requestId = client->network.sendBookmarkRequest(copy);
    // The deadline is a point on the client clock: a request at 100 s waits until 108 s.
    status.deadline = client->clientClock + kBookmarkAnswerSeconds;
    status.text =
        status.requestId != 0 ? "Synchronizing pilot bookmarks..." : "Waypoint link unavailable";
}

void requestDepotTransfer(GameClient* client, uint8_t mode, int32_t index) {
    const ZoneSite* depot = dockableStructureInRange(client);
    if (depot == nullptr || client->depotRequestPending != 0) return;
    uint64_t itemId = 0;
    uint32_t delivered = 0;
    if (mode != 0) {
        if (!depotBoardPresent(client)) return;
        // A negative index stands for the active claim, otherwise it picks a listed request. Mode
        // 0 skips both and sends zeros for the id and the delivered units.
        if (index < 0) {
            const DepotBoardClaim claim = depotBoardClaim(client);
            itemId = claim.id;
            delivered = claim.delivered;
        } else {
            if (index >= depotBoardRequestCount(client)) return;
            const DepotBoardRequest request = depotBoardRequest(client, index);
            itemId = request.id;
            delivered = request.delivered;
        }
    }
    DepotRequestImage request = defaultMessageImage<MessageType::DepotRequest>();
    // The fields follow one another from offset 16 in this order: structure at 16, mode at 20, id
    // at 21 and delivered units at 29. Reordering the writes would change the message layout.
    ByteWriter out(std::span<uint8_t>(request).subspan(kDepotStructureOffset));
    out.u32(depot->id);
    out.u8(mode);
    writeU64(out, itemId);
    out.u32(delivered);
    // A nonzero id blocks further transfers and the undock until it is cleared; a failed send
    // stores 0 and so blocks nothing.
    client->depotRequestPending = client->network.sendDepotRequest(request);
    if (client->depotRequestPending == 0) {
        client->depotStatusText = "DEPOT LINK NOT READY";
        return;
    }
    client->depotRequestAge = 0;
    client->depotRequestTimer = kDepotRefreshSeconds;
}

void requestSquadChange(GameClient* client) {
    const std::string& digits = client->squadNumberText;
    if (digits.size() != 4 || !isAllDigits(digits)) {
        client->squadEditText = "ENTER FOUR DIGITS · 0000 = SOLO";
        client->squadNumberField.invalid = 1;
        return;
    }
    if (!client->docked || !isDockedAtNexus(client)) {
        client->squadEditText = "FULL NEXUS DOCKING REQUIRED";
        client->squadNumberField.invalid = 1;
        return;
    }
    // The check for exactly four digits keeps the value within 0 to 9999, so stoi cannot throw and
    // the 16-bit cast loses nothing; "0042" gives 42.
    const auto squad = static_cast<uint16_t>(std::stoi(digits));
    if (!client->network.sendSquadChange(squad)) {
        client->squadEditText = "SQUAD LINK FAILED";
        client->squadNumberField.invalid = 1;
        return;
    }
    // The dialog closes only after a successful send; each refusal above leaves it open with the
    // field marked invalid.
    closeSquadDialog(client);
    postNotice(client, "SQUAD CHANGE REQUESTED", 2.0f);
}

void assignMiningLasers(GameClient* client, uint32_t asteroidId, bool assign, bool allLasers) {
    if (!isMiningAvailable(client)) return;
    if (client->networkStarted) {
        if (assign) {
            // The server mines only what the pilot has locked.
            const ContactRef asteroid{asteroidId, kContactAsteroid};
            if (!isContactLocked(client, asteroid)) {
                // This is a toggle, so it may run only while the asteroid is unlocked. The second
                // check catches a lock that was not granted.
                toggleTargetLock(client, asteroid);
                if (!isContactLocked(client, asteroid)) return;
            }
            // The locks are synchronized before the assignment is sent, because the assignment
            // depends on them.
            syncTargetLocks(client);
        }
        if (!client->network.sendMiningAssignment(asteroidId, assign, allLasers)) {
            postNotice(client, "MINING LINK OR LASER NOT READY", 2.0f);
            return;
        }
    } else if (!assignLasersLocally(client, asteroidId, assign, allLasers)) {
        postNotice(client, "MINING LINK OR LASER NOT READY", 2.0f);
        return;
    }
    if (assign) {
        client->pendingMiningTarget = asteroidId;
        client->autopilot.miningFocus = 0;
    } else if (client->pendingMiningTarget == asteroidId ||
               client->autopilot.miningFocus == asteroidId) {
        // A match on either value clears both: with 7 pending and 9 as focus, releasing 9 also
        // clears 7. Releasing a third asteroid changes neither.
        client->pendingMiningTarget = 0;
        client->autopilot.miningFocus = 0;
    }
}

}  // namespace halcyra
