#include "frontend/update_banner.h"

#include <memory>
#include <string>

#include "client/game_client.h"
#include "frontend/login_panel.h"
#include "frontend/server_connection.h"
#include "platform/window/window.h"
#include "shell/audio_engine.h"
#include "shell/updating/updater_handover.h"
#include "sim/commands/front_end_entry.h"
#include "sim/commands/station_commands.h"
#include "update/update_addresses.h"

namespace halcyra {
namespace {

void endProgram(GameClient* client) {
    if (client->hwnd != nullptr) platform::destroyWindow(client->hwnd);
}

void takeFinishedCheck(GameClient* client) {
    // The worker keeps its own reference; the client's is released when this returns.
    const std::shared_ptr<ManifestCheck> check = std::move(client->manifestCheck);
    client->uplinkReconnecting = 0;
    // A check that could not be made (no manifest address in this build, or the downloads host
    // unreachable) says nothing about this client's release: it reconnects as after a check
    // that found nothing newer, so a pilot is never held on the uplink screen by it. Only after
    // the server itself refused this version would a reconnect lead nowhere.
    if (!check->ok && client->serverDemandedUpdate) {
        client->uplinkStatus = "UPDATE CHECK FAILED · RETRY WHEN READY";
        return;
    }
    if (check->ok && check->manifest.release > kClientRelease) {
        client->newerReleaseAvailable = 1;
        client->uplinkDetail = "A new Ostravel client is available.";
        client->uplinkStatus = "UPDATE REQUIRED · INSTALL TO RECONNECT";
        return;
    }
    if (client->serverDemandedUpdate) {
        client->uplinkStatus = "SERVER UPDATE IS STILL BEING PUBLISHED · RETRY SHORTLY";
        return;
    }
    connectToServer(client);
    client->uplinkFailureScreen = 0;
    const uint8_t relogin = client->reloginAfterCheck && isPilotNameReady(client) ? 1 : 0;
    client->uplinkReconnecting = relogin;
    client->autoPasskeyLogin = relogin;
    client->uplinkStatus.clear();
    client->loginMessage = "CONNECTING TO PILOT SERVER";
}

}  // namespace

void startUpdateCheck(GameClient* client, bool relogin, ManifestFetch fetch) {
    client->reloginAfterCheck = relogin ? 1 : 0;
    client->pressedChartButton = -1;
    stopThrust(client);
    if (client->manifestCheck) return;
    if (client->network.updateRequired()) client->serverDemandedUpdate = 1;
    client->network.disconnect();
    client->networkStarted = 0;
    enterFrontEnd(client, false);
    client->zoneChartOpen = 0;
    client->uplinkFailureScreen = 1;
    client->uplinkReconnecting = 1;
    client->wasOnline = 0;
    client->newerReleaseAvailable = 0;
    client->uplinkStatus = "CHECKING FOR UPDATES...";
    client->manifestCheck = startManifestCheck(fetch);
}

void pollUpdateCheck(GameClient* client) {
    if (client->network.updateRequired() && !client->manifestCheck &&
        !client->serverDemandedUpdate) {
        client->uplinkDetail = "The server requires a different client version.";
        startUpdateCheck(client, false, client->manifestFetch);
    }
    if (client->manifestCheck && isManifestCheckDone(*client->manifestCheck))
        takeFinishedCheck(client);
}

void updateBannerClick(GameClient* client, int32_t button) {
    if (!client->uplinkFailureScreen) {
        handleZoneMapCommand(client, button, static_cast<float>(client->mouseX),
                             static_cast<float>(client->mouseY));
        return;
    }
    if (button == 1) {
        if (client->newerReleaseAvailable || client->serverDemandedUpdate) {
            endProgram(client);
        } else {
            startUpdateCheck(client, false, client->manifestFetch);
        }
        return;
    }
    if (button != 0 || client->manifestCheck || client->uplinkReconnecting) return;
    if (!client->newerReleaseAvailable) {
        startUpdateCheck(client, true, client->manifestFetch);
        return;
    }
    std::string error;
    if (launchUpdater(error)) {
        endProgram(client);
        return;
    }
    client->uplinkStatus = "UPDATER COULD NOT START · GET THE CLIENT AT ";
    client->uplinkStatus += update::websiteHost();
}

}  // namespace halcyra
