/*
 * Reports the pilot's session state as flags and display texts, and moves the client to the
 * uplink-failure or login screens when the connection ends. The status queries decode the latest
 * server messages on each call and keep no copy of their own. handleServerDisconnect has to run
 * every frame, because it compares the disconnect count with the last one seen and remembers
 * whether the client was online. requireLogin clears that memory, so a drop made on purpose is not
 * shown as a lost connection.
 */
#include "frontend/session_status.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "client/game_client.h"
#include "frontend/server_connection.h"
#include "hud/nav/station_proximity.h"
#include "net/receive/replicated_records.h"
#include "rules/byte_codec.h"
#include "shell/audio_engine.h"
#include "shell/window_title.h"
#include "sim/commands/front_end_entry.h"
#include "sim/modules/module_activation.h"

namespace halcyra {

// The template arguments are byte offsets into the message image, 12 for the zone instance and 16
// for the state, and must follow the message layout.
NavigationReport serverNavigationReport(const GameClient* client) {
    const std::span<const uint8_t, kMessageImageSize<MessageType::NavigationState>> image(
        client->network.navigationState());
    return {loadU32<12>(image), loadU8<16>(image)};
}

// A navigation the client has marked active counts at once. Otherwise the report must name the
// current zone instance, so one left from another zone is ignored.
bool isPilotSessionActive(const GameClient* client) {
    if (!client->networkStarted) return false;
    if (client->serverNavigationActive) return true;
    const NavigationReport r = serverNavigationReport(client);
    return r.zoneInstance == client->zoneInstanceId && r.state != 0;
}

// With a report for the current zone, state 1 is an active session but not a launch, while state 2
// is both.
bool isPilotShipLaunched(const GameClient* client) {
    return isPilotSessionActive(client) && serverNavigationReport(client).state > 1;
}

// The docked flag alone does not tell what the ship is docked at, so a dockable structure must
// also be in range.
bool isDockedAtZoneStructure(const GameClient* client) {
    return client->docked && dockableStructureInRange(client) != nullptr;
}

namespace {

constexpr uint8_t kProtectionCombat = 1;
constexpr uint8_t kProtectionProtected = 2;
constexpr uint8_t kProtectionReasonDocked = 1;
constexpr uint8_t kProtectionReasonHarmonicField = 2;

struct OwnShipProtection {
    bool current = false;  // the record belongs to this zone instance and has arrived
    uint8_t state = 0;
    uint8_t reason = 0;
};

// Sequence 0 marks a record that has not arrived, and a differing instance marks one that belongs
// to another zone.
OwnShipProtection ownShipProtection(const GameClient* client) {
    const std::span<const uint8_t, kMessageImageSize<MessageType::OwnShipState>> image(
        client->ownShipState);
    const uint32_t sequence = loadU32<8>(image);
    const uint32_t instance = loadU32<12>(image);
    return {sequence != 0 && instance == client->zoneInstanceId, loadU8<27>(image),
            loadU8<28>(image)};
}

// Keywords of status texts with the badge scheme they call for, in the order they are looked
// for: the first one found decides.
struct StatusKeyword {
    std::string_view keyword;
    uint8_t scheme;
};
// The raider warning comes first, so words later in that text cannot turn it into an error. Errors
// precede cautions: a text with both FAILED and REQUIRED gets scheme 2.
constexpr StatusKeyword kStatusKeywords[] = {
    {"RAIDERS DETECTED NEAR", 1},
    {"FAILED", 2},
    {"INVALID", 2},
    {"REJECTED", 2},
    {"TAKEN", 2},
    {"UNABLE", 2},
    {"OFFLINE", 2},
    {"CANNOT", 2},
    {"CONTAINS", 2},
    {"USE LETTERS", 2},
    {"REQUIRED", 1},
    {"MUST", 1},
    {"WAITING", 1},
    {"CREATING", 1},
    {"CHECKING", 1},
};

}  // namespace

// A current server record wins. With the network started but no such record the answer is 0 rather
// than a local guess; offline, the docked flag and the harmonic field at the ship's position
// decide.
uint8_t pilotProtectionState(const GameClient* client) {
    const OwnShipProtection own = ownShipProtection(client);
    if (own.current) return own.state;
    if (client->networkStarted) return 0;
    const ZoneEntity& ship = client->entities[0];
    if (client->docked || isInHarmonicField(client, {ship.x, ship.y})) return kProtectionProtected;
    return 0;
}

std::string_view pilotStatusText(const GameClient* client) {
    const OwnShipProtection own = ownShipProtection(client);
    // Tested first, since pilotProtectionState gives 0 in this case and the text would fall
    // through to IN FLIGHT.
    if (client->networkStarted && !own.current) return "SYNCING STATUS";
    if (own.current && own.state == kProtectionCombat) return "ACTIVE COMBAT";
    if (pilotProtectionState(client) == kProtectionProtected) {
        if (own.reason == kProtectionReasonDocked || client->docked) return "DOCKED (SAFE)";
        // Offline and without a current record, protection comes from docking or the field, and
        // docking was handled above, so the field is what remains.
        if (own.reason == kProtectionReasonHarmonicField || !client->networkStarted)
            return "HARMONIC FIELD";
        return "PROTECTED";
    }
    return "IN FLIGHT";
}

std::string_view uplinkStatusText(const GameClient* client, const NetworkStatusSnapshot& status) {
    if (!status.online) return "UPLINK DISCONNECTED";
    switch (client->linkQuality) {
        case 0:
            return "UPLINK HEALTHY";
        case 1:
            return "UPLINK DEGRADED";
        default:
            return "UPLINK INTERRUPTED";
    }
}

// A case-sensitive substring search in table order, not text order. "PILOT LOGIN REQUIRED" gives 1
// and "ONLINE CONNECTION FAILED" gives 2, while "REQUIRE FULL" does not match REQUIRED and gives
// 0.
uint8_t isErrorStatusText(std::string_view text) {
    for (const StatusKeyword& k : kStatusKeywords)
        if (text.find(k.keyword) != std::string_view::npos) return k.scheme;
    return 0;
}

namespace {

// End texts the server sends when it closes connections on purpose, with their explanations.
struct KnownEndText {
    std::string_view endText;
    std::string_view detail;
};
constexpr KnownEndText kKnownEndTexts[] = {
    {"Server shutdown", "The server shut down for a restart."},
    {"Server full or unavailable", "The server is full or currently unavailable."},
};

}  // namespace

void requireLogin(GameClient* client) {
    AutopilotState& autopilot = client->autopilot;
    autopilot.cruiseThrottle = 0.4f;
    // The cancel has to go out before the disconnect below. A report still pending in state 1 is
    // cancelled too, even when the client has not marked a navigation active.
    if (client->serverNavigationActive || serverNavigationReport(client).state == 1)
        client->network.sendNavigationCommand(0, 1, 0, 0.0f, 0.0f);
    client->serverNavigationActive = 0;
    clearAutopilot(client);
    autopilot.mode = NavAllStop;
    autopilot.target = ContactRef{};
    client->zoneChartOpen = 0;
    client->uplinkFailureScreen = 0;
    client->uplinkReconnecting = 0;
    // Cleared before disconnecting, so handleServerDisconnect takes in the changed count without
    // raising the failure screen.
    client->wasOnline = 0;
    client->network.disconnect();
    // Cleared before entering the front end, which connects again; clearing it afterwards would
    // erase the result of that new attempt.
    client->networkStarted = 0;
    enterFrontEnd(client, true);
    refreshWindowTitle(client);
    client->loginMessage = "PILOT LOGIN REQUIRED";
}

void handleServerDisconnect(GameClient* client) {
    NetworkClient& network = client->network;
    // Remembered across frames, because the link may already be offline by the time the count
    // changes.
    if (network.isOnline()) client->wasOnline = 1;
    const auto count = static_cast<int32_t>(network.disconnectCount());
    if (count != client->lastDisconnectCount) {
        client->lastDisconnectCount = count;
        if (client->wasOnline) {
            // The view ends at the first zero byte. The whole text must equal a table entry; a
            // partial match does not count.
            const std::string_view endText(network.networkStatus()->lastEndText.data());
            const auto known =
                std::find_if(std::begin(kKnownEndTexts), std::end(kKnownEndTexts),
                             [&](const KnownEndText& k) { return k.endText == endText; });
            if (known != std::end(kKnownEndTexts)) {
                client->uplinkDetail = known->detail;
            } else if (!client->uplinkFailureScreen) {
                // An unknown end text clears the detail only when the screen is about to appear,
                // so a failed retry keeps the explanation already shown.
                client->uplinkDetail.clear();
            }
            if (client->uplinkReconnecting) {
                client->uplinkStatus = "RECONNECT FAILED  ·  TRY AGAIN WHEN READY";
            } else {
                client->uplinkStatus.clear();
            }
            client->uplinkFailureScreen = 1;
            client->uplinkReconnecting = 0;
            client->zoneChartOpen = 0;
            client->pressedChartButton = -1;
            client->loginPending = 0;
            client->passkeyLoginPending = 0;
            client->autoPasskeyLogin = 0;
            stopThrust(client);
        }
    }
    // A drop reported above has cleared this flag, so the completion tests below do not run in the
    // same frame.
    if (!client->uplinkReconnecting) return;
    // Complete once back in an active zone with the login screens gone and no restored ship
    // still waiting for its acknowledgement.
    if (network.isOnline() && network.isZoneActive() && !client->outOfWorld &&
        !client->frontScreen && client->pendingShipRecordAck == 0) {
        client->uplinkFailureScreen = 0;
        client->uplinkReconnecting = 0;
        stopThrust(client);
        return;
    }
    // The retry has stopped at the login panel with a status to show and no login under way. The
    // failure screen stays up and takes over the login message.
    if (client->frontEndState <= 1 && !client->loginPending && !client->autoPasskeyLogin &&
        network.isLoginReady() && !network.loginStatusText().empty()) {
        client->uplinkReconnecting = 0;
        client->uplinkStatus = client->loginMessage;
    }
}

}  // namespace halcyra
