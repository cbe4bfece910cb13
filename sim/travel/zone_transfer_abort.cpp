#include "sim/travel/zone_transfer_abort.h"

#include "client/game_client.h"
#include "shell/audio_engine.h"
#include "sim/events/network_step.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

void abortZoneTransfer(GameClient* client) {
    dropZoneTransition(client);
    client->pendingTransitRequestId = 0;
    // As the Space key stops it: the server's navigation is cancelled with the autopilot.
    allStop(client, false);
    client->network.disconnect();
    client->uplinkFailureScreen = 1;
    client->zoneChartOpen = 0;
    client->uplinkDetail =
        "The transfer did not complete. Reconnect to recover your ship's current position.";
    stopThrust(client);
}

}  // namespace halcyra
