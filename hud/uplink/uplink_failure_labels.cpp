// What the uplink failure screen says and how its buttons look, from the client state alone.
#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/uplink/uplink_failure_screen.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

// The label and button-state functions below ask this one question, so all of them treat a check
// as running for exactly as long as the client holds a manifest check.
bool updateCheckRunning(const GameClient* client) {
    return client->manifestCheck != nullptr;
}

}  // namespace

std::string_view uplinkScreenTitle(const GameClient* client) {
    return client->uplinkDetail.empty() ? "FREQUENCY UPLINK FAILURE" : "PILOT DISCONNECTED";
}

std::string_view uplinkScreenMessage(const GameClient* client) {
    if (client->uplinkDetail.empty())
        return "Your connection to your pilot was lost. The cause is unknown.";
    return client->uplinkDetail;
}

std::string_view uplinkScreenStatusLine(const GameClient* client) {
    // The order ranks the causes: a running update check hides a reconnection, and a reconnection
    // hides the status text, which may be left from earlier.
    if (updateCheckRunning(client)) return "CHECKING FOR UPDATES...";
    if (client->uplinkReconnecting)
        return client->network.isOnline() ? "RESTORING PILOT AND ZONE..." : "RECONNECTING...";
    if (!client->uplinkStatus.empty()) return client->uplinkStatus;
    return "YOU ARE DISCONNECTED  \xC2\xB7  RECONNECT WHEN READY";
}

std::string_view uplinkButtonLabel(const GameClient* client, int32_t button) {
    // Either update flag alone turns leaving into quitting the game.
    if (button != 0)
        return client->newerReleaseAvailable || client->serverDemandedUpdate ? "EXIT GAME"
                                                                             : "LOGIN SCREEN";
    if (updateCheckRunning(client)) return "CHECKING...";
    // Only a known newer release gives the update label. A demand by the server does not change
    // button 0 by itself.
    if (client->newerReleaseAvailable) return "UPDATE GAME";
    if (client->uplinkReconnecting) return "RECONNECTING...";
    return "RETRY / RECONNECT";
}

ButtonState uplinkButtonState(const GameClient* client, int32_t button) {
    // This test comes first, so a disabled button shows neither press nor hover.
    if (button == 0 && client->uplinkReconnecting && !updateCheckRunning(client))
        return ButtonState::Disabled;
    // The press record wins over the pointer, so a held button still looks pressed after the
    // pointer slides off it.
    if (button == client->pressedChartButton) return ButtonState::Pressed;
    if (pointerIn(client, uplinkFailureButtonRect(client, button))) return ButtonState::Hover;
    return ButtonState::Normal;
}

}  // namespace halcyra
