#pragma once
// A fresh local world, and the small resets that bring one area of the client back to rest.

namespace halcyra {

struct GameClient;

// Stops the own ship for a zone change, dock or transfer: server navigation cancelled,
// autopilot cleared, velocity zero.
void haltOwnShip(GameClient* client);

}  // namespace halcyra
