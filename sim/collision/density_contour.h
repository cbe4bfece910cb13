#pragma once
// The contour step of the charts' obstacle density grid: each grid triangle is cut at the
// density level, giving the filled part as triangles and the level line as segments.

#include <array>
#include <vector>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

// The density at and above which the charts fill an area.
inline constexpr float kDensityContourLevel = 1.12f;

struct ContourTriangle {
    WorldPoint a;
    WorldPoint b;
    WorldPoint c;
};

struct ContourSegment {
    WorldPoint a;
    WorldPoint b;
};

// Appends the part of the triangle whose corner values lie at or above the level (a fan of
// triangles) to `filled`, and the level line through it, when it crosses, to `outline`.
void clipTriangleAtLevel(std::vector<ContourTriangle>& filled, std::vector<ContourSegment>& outline,
                         const std::array<WorldPoint, 3>& corners,
                         const std::array<float, 3>& values);

}  // namespace halcyra
