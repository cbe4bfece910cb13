/*
 * Turns key presses on the out-of-world screens into mode choices, ready flags and requests to the
 * server. The front-end state picks the handler, and a request moves that state on to entering the
 * system, with the login message telling the pilot what is under way. A request that cannot be
 * sent leaves the pilot in the lobby he was in. The commit of the edited pilot name stands apart
 * from the keys.
 */
#include "sim/commands/escort_lobby_commands.h"

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "frontend/login_panel.h"
#include "frontend/session_status.h"
#include "platform/window/window.h"
#include "shell/settings.h"
#include "sim/missions/escort_mission.h"

namespace halcyra {

namespace {

constexpr int32_t kFrontEndModeLobby = 2;
constexpr int32_t kModeChoices = 4;
constexpr uint8_t kModeLeave = 0;
constexpr uint8_t kModeSpaceCrawl = 1;
constexpr uint8_t kModeEscortLobby = 2;

void runModeLobbyKey(GameClient* client, int key) {
    switch (key) {
        case platform::VK_UP:
        case 'W':
            // Adding the count before taking one off keeps the remainder from going negative: from
            // choice 0, (0 + 4 - 1) % 4 wraps to 3.
            client->modeChoice = (client->modeChoice + kModeChoices - 1) % kModeChoices;
            return;
        case platform::VK_DOWN:
        case 'S':
            client->modeChoice = (client->modeChoice + 1) % kModeChoices;
            return;
        case '1':
        case '2':
        case '3':
        case '4':
            // The keys count from 1 and the choices from 0, so '1' picks choice 0 and is confirmed
            // at once.
            client->modeChoice = key - '1';
            selectModeAndConfirm(client);
            return;
        case platform::VK_RETURN:
        case platform::VK_SPACE:
            selectModeAndConfirm(client);
            return;
        case platform::VK_ESCAPE:
            requireLogin(client);
            return;
        default:
            return;
    }
}

void runEscortLobbyKey(GameClient* client, int key) {
    if (key == platform::VK_RETURN || key == platform::VK_SPACE) {
        if (client->network.escortLobby() == nullptr) return;
        const uint8_t ready = client->escortLobbyReady ? 0 : 1;
        // The balance is checked only when turning ready on; a pilot who is already ready can step
        // back whatever he has left.
        if (ready && client->network.burstBalance() <
                         escortEntryPrice(currentEscortTier(client), ownEscortReadyFlag(client)))
            return;
        // The flag follows only what the server was told.
        if (client->network.setEscortReady(ready)) client->escortLobbyReady = ready;
        return;
    }
    if (key == platform::VK_ESCAPE) {
        // The state changes only after the request went out, so a failed one keeps the escort
        // lobby and its keys working.
        if (!client->network.requestMode(kModeLeave)) {
            client->loginMessage = "MODE REQUEST FAILED";
            return;
        }
        client->frontEndState = kFrontEndEnteringSystem;
        client->loginMessage = "LEAVING ESCORT LOBBY";
    }
}

}  // namespace

void runLobbyCommand(GameClient* client, int virtualKey) {
    if (!client->outOfWorld) return;
    switch (client->frontEndState) {
        case kFrontEndPilotLogin:
        case kFrontEndCreatePilot:
            runLoginPanelKey(client, virtualKey,
                             platform::keyDownInMessageState(platform::VK_CONTROL));
            return;
        case kFrontEndModeLobby:
            runModeLobbyKey(client, virtualKey);
            return;
        case kFrontEndEscortLobby:
            runEscortLobbyKey(client, virtualKey);
            return;
        default:
            return;
    }
}

void selectModeAndConfirm(GameClient* client) {
    if (client->frontEndState != kFrontEndModeLobby) return;
    // Four choices can be selected, but only 0 and 1 lead anywhere; 2 and 3 just show the message
    // and stay in the lobby.
    if (client->modeChoice > 1) {
        client->loginMessage = "MISSION SLOT COMING SOON";
        return;
    }
    const bool escort = client->modeChoice == 1;
    // State and message are set ahead of the request and put back when it fails, which returns the
    // pilot to a lobby he can confirm again.
    client->frontEndState = kFrontEndEnteringSystem;
    client->loginMessage = escort ? "JOINING ESCORT LOBBY" : "DEPLOYING SPACE CRAWL";
    if (!client->network.requestMode(escort ? kModeEscortLobby : kModeSpaceCrawl)) {
        client->frontEndState = kFrontEndModeLobby;
        client->loginMessage = "MODE REQUEST FAILED";
    }
}

bool commitPilotName(GameClient* client) {
    // The normalised text is stored before the check, so a refused name stays in the editor in its
    // normalised form.
    client->pilotNameText = normalizePilotName(client->pilotNameText);
    if (!checkPilotNameInput(client)) return false;
    client->nameEditorActive = 0;
    client->pilotNameField.invalid = 0;
    client->pilotNameField.focused = 0;
    client->loginMessage.clear();
    return true;
}

}  // namespace halcyra
