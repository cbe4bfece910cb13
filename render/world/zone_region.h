#pragma once
// The zone region that the scope shades: triangles and outline segments cached from the zone
// layout, and the nearest point of a triangle to a point.
#include <array>
#include <cstdint>
#include <vector>

#include "render/kit/triangle_batch.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

// The layout the cache was built from; a zone id of -1 means none.
struct ZoneRegionKey {
    uint32_t layoutId = 0;
    int32_t zoneId = -1;
    uint32_t revision = 0;
};
using ZoneRegionTriangle = std::array<WorldPoint, 3>;
using ZoneRegionSegment = std::array<WorldPoint, 2>;

// The point of triangle (a, b, c) nearest to p: p itself when it lies inside (a triangle of no
// area has no inside); otherwise the nearest projection on ab, bc and ca, in that order of
// preference on a tie.
Vec2 closestPointOnTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);

}  // namespace halcyra
