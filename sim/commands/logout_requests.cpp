/*
 * Decides what a wish to leave, or to stop something, leads to: a logout request to the server,
 * the cancelling of one activity, the closing of a panel or the closing of the window. The logout
 * and zone countdowns are read from the held ship-state bytes, so the last stored report decides.
 * Escape tries panels and docked choices before it turns to the logout. A close request goes
 * through the same logout request, but may also disconnect or succeed on a repeat.
 */
#include "sim/commands/logout_requests.h"
#include "frontend/casino/casino_screen.h"
#include "net/wire/zone_action_codes.h"
#include "render/ui/panel_pointer.h"

#include <array>
#include <bit>
#include <span>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/nav/station_proximity.h"
#include "net/requests/station_requests.h"
#include "platform/window/window.h"
#include "shell/routing/hotkey_rebind.h"
#include "sim/commands/player_requests.h"
#include "sim/notices.h"
#include "sim/travel/route_calibration.h"

namespace halcyra {

namespace {

// The held OwnShipState: its zone instance, the seconds a combat logout leaves the ship behind,
// the logout state and the zone countdown.
constexpr size_t kStateZoneInstanceOffset = 12;
constexpr size_t kCombatLogoutOffset = 16;
constexpr size_t kLogoutStateOffset = 24;
// The countdown is a float at an odd offset, so it has to be loaded from the bytes with loadF32; a
// float pointer to it would be misaligned.
constexpr size_t kZoneCountdownOffset = 127;
constexpr uint8_t kLogoutCountingDown = 1;
constexpr uint8_t kLogoutCancelled = 2;
constexpr uint8_t kLogoutPaused = 4;

constexpr uint8_t kLogoutRequestStart = 1;
constexpr uint8_t kLogoutRequestCancel = 2;
constexpr uint32_t kCountdownCancel = 1;

constexpr float kSecondCloseSeconds = 5.0f;

using StateView = std::span<const uint8_t, sizeof(OwnShipStateImage)>;

uint8_t heldLogoutState(const GameClient* client) {
    return loadU8<kLogoutStateOffset>(StateView(client->ownShipState));
}

// A logout request carries no course: an empty autopilot state at the default cruise setting.
AutopilotStateBytes logoutAutopilotState() {
    AutopilotStateBytes state{};
    ByteWriter(std::span<uint8_t>(state).subspan(kAutopilotCruiseOffset)).f32(40.0f);
    return state;
}

void closeMainWindow(GameClient* client) {
    // A ship still on its way into the hangar keeps the window open, as a close request would.
    if (client->hangarStoreInFlight || client->exitAfterHangarStore ||
        client->signOutAfterHangarStore)
        return;
    if (client->hwnd) platform::destroyWindow(client->hwnd);
}

}  // namespace

bool requestLogout(GameClient* client) {
    NetworkClient& network = client->network;
    // True here means that no server logout is needed: it has completed, or there is no online
    // session to end.
    if (client->logoutComplete || !client->networkStarted || !network.isOnline()) return true;
    if (!network.isZoneActive()) {
        postNotice(client, "WAIT FOR UPLINK SYNCHRONIZATION", 2.0f);
        return false;
    }
    // A running countdown is left alone, while a cancelled or paused one passes this test and
    // sends a new start.
    if (heldLogoutState(client) == kLogoutCountingDown) return false;
    if (isPilotShipLaunched(client)) {
        postNotice(client, "FINISH PHASE JUMP BEFORE LOGOUT", 3.0f);
        return false;
    }
    // Calibration and server navigation are cancelled before the logout start is handed to the
    // network, so the request follows the cancel of any course still pending.
    cancelRouteCalibration(client, false);
    cancelPendingNavigation(client);
    if (loadF32<kCombatLogoutOffset>(StateView(client->ownShipState)) > 0)
        postNotice(client, "COMBAT LOGOUT · YOUR SHIP WILL REMAIN ACTIVE AND VULNERABLE", 5.0f);
    network.sendLogoutRequest(kLogoutRequestStart, logoutAutopilotState());
    // The window closes once the server reports the logout complete.
    return false;
}

// The first match wins, so the order is a ranking. With a paused logout (4) and a running zone
// countdown the answer is the logout, and a zone transition hides everything below it.
int32_t cancellableActivity(const GameClient* client) {
    if (client->outOfWorld || client->frontScreen || client->uplinkFailureScreen ||
        !client->networkStarted)
        return ActivityNone;
    const uint8_t logout = heldLogoutState(client);
    if (logout == kLogoutCountingDown || logout == kLogoutCancelled || logout == kLogoutPaused)
        return ActivityLogoutCountdown;
    if (client->zoneTransitionState != 0) return ActivityNone;
    if (isPilotSessionActive(client) && !isPilotShipLaunched(client))
        return ActivityPendingNavigation;
    if (client->routeCalibration >= 0) return ActivityRouteCalibration;
    if (isZoneCountdownRunning(client)) return ActivityZoneCountdown;
    return ActivityNone;
}

bool isLogoutCountdownRunning(const GameClient* client) {
    return heldLogoutState(client) == kLogoutCountingDown;
}

bool isZoneCountdownRunning(const GameClient* client) {
    // A countdown the server reported for a zone the pilot has since left no longer applies.
    const StateView state(client->ownShipState);
    return loadU32<kStateZoneInstanceOffset>(state) == client->zoneInstanceId &&
           loadF32<kZoneCountdownOffset>(state) > 0;
}

void cancelCurrentActivity(GameClient* client) {
    // The activity is worked out again at the press, so if nothing cancellable runs any more the
    // default branch sends nothing.
    switch (cancellableActivity(client)) {
        case ActivityLogoutCountdown:
            client->network.sendLogoutRequest(kLogoutRequestCancel, logoutAutopilotState());
            break;
        case ActivityPendingNavigation:
            cancelPendingNavigation(client);
            break;
        case ActivityRouteCalibration:
            cancelRouteCalibration(client, true);
            break;
        case ActivityZoneCountdown:
            client->network.sendZoneAction(kZoneActionCountdown, kCountdownCancel, 0, 0);
            break;
        default:
            break;
    }
}

// One press takes one branch, so an open popup has to be closed by its own press before a later
// one can reach the undock or the logout.
void handleEscapeKey(GameClient* client) {
    if (headingPopupLive(client)) {
        client->headingPopup.shown = 0;
    } else if (client->pilotGuideOpen) {
        cancelHotkeyRebind(client);
    } else if (client->astronavOpen) {
        client->astronavOpen = 0;
    } else if (client->routeCalibration >= 0) {
        cancelRouteCalibration(client, true);
    } else if (client->inCasino) {
        leaveCasino(client);
    } else if (client->docked) {
        if (client->tradeOrderOpen) {
            client->tradeOrderOpen = 0;
        } else if (isDockedAtTradingOutpost(client) && client->pendingMarketRequestId != 0) {
            client->marketStatusText = "WAIT FOR THE CURRENT TRADE";
        } else {
            requestUndock(client);
        }
    } else if (cancellableActivity(client) == ActivityLogoutCountdown) {
        cancelCurrentActivity(client);
    } else if (requestLogout(client)) {
        closeMainWindow(client);
    }
}

bool acceptCloseRequest(GameClient* client) {
    if (requestLogout(client)) return true;
    // There is no active zone to hold the ship here, so the connection is dropped without waiting
    // for a logout.
    if (client->outOfWorld || client->frontScreen || !client->network.isZoneActive()) {
        client->network.disconnect();
        return true;
    }
    // The flag is tested as well as the clock, so a first request soon after the clock starts is
    // not taken for a second one. Refused at 100.0, a request at 105.0 closes the window; one at
    // 105.1 is refused and starts a new 5 s span.
    if (client->closeRefused &&
        client->clientClock - client->closeRefusedClock <= kSecondCloseSeconds)
        return true;
    client->closeRefused = 1;
    client->closeRefusedClock = client->clientClock;
    return false;
}

}  // namespace halcyra
