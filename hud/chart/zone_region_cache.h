#pragma once
// hud/chart/ owns the zone chart, its location list, dialogs, layout cache and backdrop.
//
// The zone region cache: where the server layout's blobs crowd together, a smooth region (a
// blob field cut at a fixed level and triangulated on a grid) with its outline and the blobs that
// touch it. Derived once per layout and drawn every frame by the scope and the zone chart.

#include <vector>

#include "net/messages/zone_layout.h"
#include "render/world/zone_region.h"

namespace halcyra {

struct GameClient;

struct ZoneRegionGeometry {
    std::vector<ZoneRegionTriangle> triangles;
    std::vector<ZoneRegionSegment> outline;
};

// Nothing without a held layout; otherwise rebuilds the cache when the layout id, zone id or
// layout revision it was built from differ from the held layout's. A missing layout keeps the
// old cache (its drawers compare the cached zone with the current one).
void refreshZoneLayoutCache(GameClient* client);

// The region of a layout and its outline; both empty when the layout has no blobs (and is not
// the graveyard layer's fixed shape).
ZoneRegionGeometry buildZoneRegionGeometry(const ZoneLayout& layout);

}  // namespace halcyra
