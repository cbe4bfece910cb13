#pragma once
// The own ship's part of the frame: pinned to its station while docked, flown by the flight
// model otherwise, and the recovery request once it is destroyed.
#include "sim/flight_controls.h"

namespace halcyra {

struct GameClient;

void stepOwnShip(GameClient* client, float dt, FlightControlBits controls);

}  // namespace halcyra
