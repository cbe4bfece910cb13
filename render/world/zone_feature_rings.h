#pragma once
// The harmonic fields of the zone layout drawn over the scenery, and the distance rings around a
// surface system's NEXUS.
#include "net/messages/zone_layout.h"

namespace halcyra {

struct GameClient;

// Draws `layout`'s fields; with null, the held layout, when it is the live zone's.
void drawZoneFeatureRings(GameClient* client, const ZoneLayout* layout);

}  // namespace halcyra
