#pragma once
// Whether the pilot may leave the current zone by the ways the helm and the system feed offer:
// the rift escape of a frequency rift and the Astronav layer map of a surface system.

namespace halcyra {

struct GameClient;

// Online in the surface system of a layer zone (0-6) the held layout describes, the own ship
// alive and no screen over the flight view.
bool isAstronavAvailable(const GameClient* client);
// In a frequency rift of the current instance (a layer zone), with no screen over the flight view.
bool canEscapeRift(const GameClient* client);

}  // namespace halcyra
