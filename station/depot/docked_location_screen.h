#pragma once
// station/depot/: the docked location screen of resource depots, mining depots and the training
// grounds. May include: the lower libraries and the other game folders (not the shell's top).
//
// The docked location screen of a resource depot, a mining depot or the training grounds, drawn
// over the whole letterbox while the ship is docked there. At a resource depot it is the delivery
// board: three resource requests to claim, the pilot's active claim with its deadline, delivery
// and abandonment. At a mining depot it opens the escort contract board. At the training grounds
// it is the grounds' own panel. Its buttons are the station services
// (sim/station_steps/station_services.h), whose rectangles both the drawing and the click routing
// take.
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

struct GameClient;

// Seconds until a deadline on the server clock; 0 once the clock has reached it.
uint64_t depotSecondsLeft(uint64_t deadline, uint64_t serverClock);
// "m:ss LEFT", or "EXPIRED" at 0 seconds, into a kept string.
void formatDepotTimeLeft(uint64_t secondsLeft, std::string* out);

// A station service button at its rectangle: style 1 for ABANDON CLAIM, 0 for the others;
// disabled when the service is unavailable, pressed when it is the pressed service under the
// mouse, hovered under the mouse.
void drawStationServiceButton(GameClient* client, int code, std::string_view label);

void drawDockedLocationScreen(GameClient* client);

}  // namespace halcyra
