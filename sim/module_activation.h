#pragma once
// Module activation and the small rules it shares with the module bar and the key handler.
#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;

// Whether `position` lies in a harmonic field of the server's layout.
bool isInHarmonicField(const GameClient* client, WorldPoint position);

}  // namespace halcyra
