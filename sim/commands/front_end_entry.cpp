/*
 * Takes the client out of the world and puts up the login form. What the last session left behind
 * is cleared first, then the form and the screen flags are set, and the connection is started
 * last, so the clearing cannot wipe anything the new connection sets up.
 */
#include "sim/commands/front_end_entry.h"

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "frontend/server_connection.h"
#include "hud/comms/comms_channels.h"
#include "hud/targets/target_list.h"
#include "shell/audio_engine.h"
#include "shell/world_reset.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// What belonged to the session that ended: nothing of it may show or act after the next login.
void clearSessionState(GameClient* client) {
    resetCommsState(client);
    client->systemFeed.clear();
    client->systemFeedScroll = 0;
    client->rangeEntryText.clear();
    client->bookmarkNameText.clear();
    // Image, sequence and age are reset together; a sequence kept from the old session would no
    // longer belong to the state beside it.
    client->ownShipState = defaultMessageImage<MessageType::OwnShipState>();
    client->lastOwnShipStateSequence = 0;
    client->ownShipStateAge = 0.0f;
    client->hangarStoreInFlight = 0;
    client->hangarStoreRequestId = 0;
    client->depotRequestPending = 0;
    client->poseCorrection = PoseCorrection{};
    resetLinkInterruptState(client);
    stopThrust(client);
    client->unknownPortalFlag = 0;
    client->inAlienWreckageField = 0;
    client->docked = 0;
    // Here -1 stands for no calibration, since 0 is not the cleared value of this field.
    client->routeCalibration = -1;
    client->escortMode = 0;
    client->escortLobbyReady = 0;
    // A new pilot starts with every contact category shown.
    client->contactFilterMask = kFilterAllContacts;
    client->filterMenuOpen = 0;
}

}  // namespace

void enterFrontEnd(GameClient* client, bool connect) {
    clearSessionState(client);
    prepareLoginForm(client, "CONNECTING TO PILOT SERVER");
    client->outOfWorld = 1;
    client->frontScreen = 1;
    client->activePilotsOpen = 0;
    // The bounds are a global outside the client, so clearing the session does not touch them and
    // they are reset here.
    zoneBounds = kOpenZoneBounds;
    if (connect) connectToServer(client);
}

}  // namespace halcyra
