#include "frontend/session_status.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "client/game_client.h"
#include "frontend/server_connection.h"
#include "rules/byte_codec.h"
#include "shell/audio_engine.h"
#include "shell/window_title.h"
#include "sim/front_end_entry.h"

namespace halcyra {

NavigationReport serverNavigationReport(const GameClient* client) {
    const std::span<const uint8_t, kMessageImageSize<MessageType::NavigationState>> image(
        client->network.navigationState());
    return {loadU32<12>(image), loadU8<16>(image)};
}

bool isPilotSessionActive(const GameClient* client) {
    if (!client->networkStarted) return false;
    if (client->serverNavigationActive) return true;
    const NavigationReport r = serverNavigationReport(client);
    return r.zoneInstance == client->zoneInstanceId && r.state != 0;
}

bool isPilotShipLaunched(const GameClient* client) {
    return isPilotSessionActive(client) && serverNavigationReport(client).state > 1;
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
    if (client->serverNavigationActive || serverNavigationReport(client).state == 1)
        client->network.sendNavigationCommand(0, 1, 0, 0.0f, 0.0f);
    client->serverNavigationActive = 0;
    clearAutopilot(client);
    autopilot.mode = NavAllStop;
    autopilot.target = ContactRef{};
    client->zoneChartOpen = 0;
    client->uplinkFailureScreen = 0;
    client->uplinkReconnecting = 0;
    client->wasOnline = 0;
    client->network.disconnect();
    client->networkStarted = 0;
    enterFrontEnd(client, true);
    refreshWindowTitle(client);
    client->loginMessage = "PILOT LOGIN REQUIRED";
}

void handleServerDisconnect(GameClient* client) {
    NetworkClient& network = client->network;
    if (network.isOnline()) client->wasOnline = 1;
    const auto count = static_cast<int32_t>(network.disconnectCount());
    if (count != client->lastDisconnectCount) {
        client->lastDisconnectCount = count;
        if (client->wasOnline) {
            const std::string_view endText(network.networkStatus()->lastEndText.data());
            const auto known =
                std::find_if(std::begin(kKnownEndTexts), std::end(kKnownEndTexts),
                             [&](const KnownEndText& k) { return k.endText == endText; });
            if (known != std::end(kKnownEndTexts)) {
                client->uplinkDetail = known->detail;
            } else if (!client->uplinkFailureScreen) {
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
            client->uplinkPressedButton = -1;
            client->loginPending = 0;
            client->passkeyLoginPending = 0;
            client->autoPasskeyLogin = 0;
            stopThrust(client);
        }
    }
    if (!client->uplinkReconnecting) return;
    // The ship-record acknowledgement wait belongs to the network step; until it keeps one,
    // a reconnection completes once the client is back in an active zone.
    if (network.isOnline() && network.isZoneActive() && !client->outOfWorld) {
        client->uplinkFailureScreen = 0;
        client->uplinkReconnecting = 0;
        stopThrust(client);
        return;
    }
    if (client->frontEndState <= 1 && !client->loginPending && !client->autoPasskeyLogin &&
        network.isLoginReady() && !network.loginStatusText().empty()) {
        client->uplinkReconnecting = 0;
        client->uplinkStatus = client->loginMessage;
    }
}

}  // namespace halcyra
