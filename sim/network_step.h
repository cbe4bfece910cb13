#pragma once
// The frame's network step: the game-server client's tick and what it brings into the world,
// in a fixed order, with the client-side timers of the requests in flight.
#include "net/network_client.h"
#include "sim/flight_controls.h"

namespace halcyra {

struct GameClient;

void networkStep(GameClient* client, float dt, FlightControlBits controls);

// The own ship's status record the tick is handed; the zone code is 5000 in the alien wreckage
// field, else the live zone's record.
OwnShipStatus& buildOwnShipStatus(const GameClient* client, OwnShipStatus& status);

// Drops a zone transition that waits for the server.
void dropZoneTransition(GameClient* client);

// The steps of the network step that are small enough to stand alone, in their order.
void applyRiftEntryResults(GameClient* client);
void watchBurstSpending(GameClient* client);
void runCargoResponseTimeout(GameClient* client, float dt);

}  // namespace halcyra
