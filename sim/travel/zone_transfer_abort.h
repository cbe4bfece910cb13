#pragma once
// Giving up a zone transfer whose server side did not complete: the ship is stopped, the link
// dropped and the uplink failure screen tells the pilot to reconnect.

namespace halcyra {

struct GameClient;

void abortZoneTransfer(GameClient* client);

}  // namespace halcyra
