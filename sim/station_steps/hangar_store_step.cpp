/*
 * Follows one hangar store from its request to its end: an answer, a time-out or a lost
 * connection. Flags, a request id and timers on GameClient carry it between frames.
 * runHangarStoreTimers first sends a due retry and then ages the store in flight;
 * applyHangarStoreResults matches answers to it by id. Each ending goes through endStore, which
 * also drops the wishes to exit or sign out.
 */
#include "sim/station_steps/hangar_store_step.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "sim/commands/player_requests.h"
#include "sim/events/network_step.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

// The server asks for a later store with code 2; the client waits this long before the next.
constexpr float kHangarStoreRetryDelay = 1.05f;
constexpr uint8_t kStoreStored = 0;
constexpr uint8_t kStoreLater = 2;
constexpr size_t kHangarStoreResultTextOffset = 21;

void endStore(GameClient* client) {
    client->hangarStoreRequestId = 0;
    client->hangarStoreTimer = 0.0f;
    client->hangarStoreInFlight = 0;
    client->hangarStoreSilent = 0;
    client->exitAfterHangarStore = 0;
    client->signOutAfterHangarStore = 0;
}

void signOutAfterStore(GameClient* client) {
    client->outOfWorld = 1;
    client->frontScreen = 0;
    client->frontEndState = 3;
    client->loginMessage = "SIGNING OUT";
    // If the request cannot be sent, outOfWorld is taken back so that the world steps run again.
    if (!client->network.requestMode(kModeLeave)) {
        client->outOfWorld = 0;
        client->frontEndState = 3;
        postNotice(client, "MODE SELECT REQUEST FAILED", 3.0f);
    }
}

void applyStored(GameClient* client) {
    // Copied out first because endStore clears these flags, all but the retry one.
    const bool exitAfter = client->exitAfterHangarStore;
    const bool signOutAfter = client->signOutAfterHangarStore;
    const bool retry = client->hangarStoreRetry;
    const bool silent = client->hangarStoreSilent;
    endStore(client);
    client->hangarStoreFailed = 0;
    client->hangarStoreConfirmed = 1;
    client->hangarStoreDelay = kHangarStoreRetryDelay;
    if (!silent) postNotice(client, "SHIP SECURED IN HANGAR", 3.0f);
    // A store answered while a retry is scheduled keeps the wish for the store still to come.
    if (retry) {
        // When both wishes are set, exiting wins over signing out, as it does below.
        if (exitAfter)
            client->exitAfterHangarStore = 1;
        else if (signOutAfter)
            client->signOutAfterHangarStore = 1;
        return;
    }
    if (exitAfter) {
        // The normal close path ends the program once the window is gone.
        if (client->hwnd) platform::destroyWindow(client->hwnd);
    } else if (signOutAfter) {
        signOutAfterStore(client);
    }
}

}  // namespace

void runHangarStoreTimers(GameClient* client, float dt) {
    client->hangarStoreDelay = std::max(0.0f, client->hangarStoreDelay - dt);
    const bool online = client->network.isOnline();
    // The retry stays scheduled until the ship is docked, online and past the delay with no other
    // store in flight.
    if (!client->hangarStoreInFlight && client->hangarStoreRetry &&
        client->hangarStoreDelay <= 0.0f && client->docked && online) {
        const bool exitAfter = client->exitAfterHangarStore;
        const bool signOutAfter = client->signOutAfterHangarStore;
        client->exitAfterHangarStore = 0;
        client->signOutAfterHangarStore = 0;
        storeShipInHangar(client, exitAfter, !exitAfter && !signOutAfter, signOutAfter);
    }
    if (!client->hangarStoreInFlight) return;
    client->hangarStoreTimer = std::max(0.0f, client->hangarStoreTimer - dt);
    // Going offline fails the store at once instead of waiting out the timer.
    if (!online || client->hangarStoreTimer <= 0.0f) {
        endStore(client);
        client->hangarStoreFailed = 1;
        postNotice(client, "HANGAR SAVE NOT CONFIRMED  X EXITS WITHOUT SAVING", 4.0f);
    }
}

void applyHangarStoreResults(GameClient* client) {
    for (const HangarStoreResultMessage& result : client->network.takeHangarStoreResults()) {
        const std::span<const uint8_t, sizeof(HangarStoreResultMessage)> r(result);
        // A late answer to a store already given up finds nothing in flight or another id, and is
        // skipped.
        if (!client->hangarStoreInFlight || loadU32<8>(r) != client->hangarStoreRequestId) continue;
        const uint8_t code = loadU8<20>(r);
        if (code == kStoreStored) {
            applyStored(client);
        } else if (code == kStoreLater && client->hangarStoreSilent) {
            // A silent store told to wait is tried again after 1.05 s without a notice. The same
            // code for a store that is not silent takes the failure branch and shows the server's
            // text.
            endStore(client);
            client->hangarStoreFailed = 0;
            client->hangarStoreRetry = 1;
            client->hangarStoreDelay = kHangarStoreRetryDelay;
        } else {
            endStore(client);
            client->hangarStoreFailed = 1;
            postNotice(client, resultFieldText(result, kHangarStoreResultTextOffset), 3.0f);
        }
    }
}

}  // namespace halcyra
