#pragma once
// The frame's network step: the game-server client's tick and what it brings into the world.
#include "sim/flight_controls.h"

namespace halcyra {

struct GameClient;

void networkStep(GameClient* client, float dt, FlightControlBits controls);

}  // namespace halcyra
