#include "sim/events/mode_results.h"

#include <span>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "net/messages/escort_mission_status.h"
#include "shell/window_title.h"
#include "shell/world_reset.h"
#include "sim/commands/front_end_entry.h"
#include "sim/events/network_step.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/notices.h"
#include "sim/zones/world_hazards.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

constexpr int32_t kFrontEndInWorld = 3;
constexpr int32_t kFrontEndEscortLobby = 4;
constexpr size_t kModeResultTextOffset = 14;
constexpr size_t kEscortLobbyMemberSize = kEscortMemberSize;

// The server would not switch the mode while the pilot is still on the out-of-world screens:
// without a mode there is nothing to show, so the connection starts over from the login.
void giveUpConnection(GameClient* client) {
    allStop(client, false);
    client->bookmarkSaveStatus.requestId = 0;
    client->bookmarkSaveStatus.lastSequence = 0;
    clearNavigationTarget(client);
    client->zoneChartOpen = 0;
    client->network.disconnect();
    client->networkStarted = 0;
    enterFrontEnd(client, true);
    refreshWindowTitle(client);
    client->loginMessage = "PILOT LOGIN REQUIRED";
}

// The pilot leaves the out-of-world screens for a zone of the server's: the space crawl or, in
// escort mode, a convoy's bounded zone. The zone held before is forgotten, so whatever the
// server shows next is taken as new.
void enterServerZone(GameClient* client, uint8_t escortMode, const ZoneBounds& bounds,
                     std::string_view notice) {
    resetWorldTuning(client, true);
    resetLinkInterruptState(client);
    client->currentZoneKind = 0;
    client->zoneInstanceId = 0;
    client->heldSnapshotRevision = 0;
    client->escortMode = escortMode;
    client->outOfWorld = 0;
    client->frontScreen = 0;
    client->frontEndState = kFrontEndInWorld;
    zoneBounds = bounds;
    postNotice(client, notice, 3.0f);
}

void enterEscortLobby(GameClient* client) {
    dropZoneTransition(client);
    client->frontEndState = kFrontEndEscortLobby;
    client->outOfWorld = 1;
    client->frontScreen = 0;
    client->escortLobbyReady = 0;
}

}  // namespace

bool applyModeResults(GameClient* client) {
    for (const ModeResultMessage& result : client->network.takeModeResults()) {
        const std::span<const uint8_t, sizeof(ModeResultMessage)> r(result);
        const std::string_view text = resultFieldText(result, kModeResultTextOffset);
        client->loginMessage = text;
        const uint8_t mode = loadU8<12>(r);
        if (!loadU8<13>(r)) {
            client->zoneTransitionState = 0;
            postNotice(client, text, 4.0f);
            if (client->outOfWorld && client->frontEndState != kFrontEndEscortLobby)
                giveUpConnection(client);
        } else if (mode == kModeSpaceCrawl) {
            enterServerZone(client, 0, kOpenZoneBounds, "SPACE CRAWL DEPLOYED");
        } else if (mode == kModeLeave) {
            // The results behind an accepted leave belong to the session that just ended.
            requireLogin(client);
            return false;
        } else {
            enterEscortLobby(client);
        }
    }
    return true;
}

bool followEscortLobby(GameClient* client) {
    if (!client->outOfWorld || client->frontEndState != kFrontEndEscortLobby) return true;
    NetworkClient& net = client->network;
    if (net.escortLobby()) {
        const uint32_t own = net.ownPilotId();
        for (const EscortLobbyMember& member : net.escortLobbyMembers()) {
            const std::span<const uint8_t, kEscortLobbyMemberSize> m(member);
            if (loadU32<0>(m) == own) client->escortLobbyReady = loadU8<4>(m);
        }
    }
    const EscortMissionStatusImage* mission = net.escortMission();
    if (mission == nullptr || escortMissionFields(*mission).phase == kEscortPhaseWaiting)
        return false;
    // The server started the mission: the pilots leave the lobby for the convoy. The convoy's
    // route bases were set for this run while in the lobby, so the reset must not take them.
    std::vector<WorldPoint> route = std::move(client->midwayBasePoints);
    enterServerZone(client, 1, kEscortZoneBounds, "ESCORT CONVOY LAUNCHED");
    client->midwayBasePoints = std::move(route);
    return true;
}

}  // namespace halcyra
