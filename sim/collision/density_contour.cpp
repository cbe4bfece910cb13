/*
 * Walks the triangle's edges in order, collecting corners at or above the level and the points
 * where edges cross it, then fans that polygon into triangles.
 */
#include "sim/collision/density_contour.h"

#include <cstddef>

namespace halcyra {

void clipTriangleAtLevel(std::vector<ContourTriangle>& filled, std::vector<ContourSegment>& outline,
                         const std::array<WorldPoint, 3>& corners,
                         const std::array<float, 3>& values) {
    // At most two corners and two crossings survive the cut.
    std::array<WorldPoint, 4> polygon;
    size_t count = 0;
    std::array<WorldPoint, 2> crossings;
    size_t crossingCount = 0;
    for (size_t i = 0; i < 3; ++i) {
        const size_t j = (i + 1) % 3;
        const bool insideI = values[i] >= kDensityContourLevel;
        const bool insideJ = values[j] >= kDensityContourLevel;
        if (insideI) polygon[count++] = corners[i];
        if (insideI != insideJ) {
            // The two values lie on opposite sides of the level, so span is never zero. Values
            // 1.62 and 0.62 give -0.5 / -1, the edge's midpoint.
            const float rise = kDensityContourLevel - values[i];
            const float span = values[j] - values[i];
            const WorldPoint crossing{corners[i].x + (corners[j].x - corners[i].x) * rise / span,
                                      corners[i].y + (corners[j].y - corners[i].y) * rise / span};
            polygon[count++] = crossing;
            crossings[crossingCount++] = crossing;
        }
    }
    // One corner inside gives one triangle, two give two, three give the whole triangle without a
    // level line, and none gives nothing.
    for (size_t k = 1; k + 1 < count; ++k)
        filled.push_back({polygon[0], polygon[k], polygon[k + 1]});
    if (crossingCount == 2) outline.push_back({crossings[0], crossings[1]});
}

}  // namespace halcyra
