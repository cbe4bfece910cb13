#pragma once
// The flight control word of a frame as the pilot's keys and the client's state allow it: the
// stop key, the autopilot, controls masked across a transition, and the screens and states that
// take the controls away from flight.

#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

// This frame's control word; reads the stop key (Space).
FlightControlBits readFlightControls(GameClient* client);

// The same with the stop key's state given.
FlightControlBits flightControlsForFrame(GameClient* client, bool stopKeyHeld);

// Whether the client's state takes the controls away from flight (a modal or full-screen panel,
// text entry, a countdown, a transfer, docked, out of the world).
bool isFlightInputSuppressed(const GameClient* client);

}  // namespace halcyra
