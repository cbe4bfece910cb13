#pragma once
// Stand-ins for steps of other capabilities that the server results call.
#include "net/network_client.h"

namespace halcyra {

struct GameClient;

// Reports the server's answer to a pending cargo action.
void applyCargoActionResult(GameClient* client, const ActiveShipUpdateMessage& result);

}  // namespace halcyra
