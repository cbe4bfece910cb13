#pragma once
// The own ship's part of the frame: pinned to its station while docked, flown by the flight
// model otherwise, and the recovery request once it is destroyed.
#include "rules/ship_performance.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

// How long the own ship's shields flash: coming up from empty, and struck (a hit or a bump).
inline constexpr float kShieldsEngagedFlash = 0.6f;
inline constexpr float kShieldStruckFlash = 0.42f;

void stepOwnShip(GameClient* client, float dt, FlightControlBits controls);

// The performance the own ship flies with this frame: its fitting and switches, a capacitor
// reserve for the hungriest targeted weapon, and the mining lasers' drain. The replay of inputs
// from the server's pose flies with the same.
ShipPerformance liveShipPerformance(const GameClient* client);

}  // namespace halcyra
