/*
 * Searches a zone's chart mask for the uncharted cell closest to a point. The mask's size flag
 * selects the grid, which gives the cell counts and the world extent, and cells become world
 * positions around the zone's centre.
 */
#include "hud/chart/chart_survey.h"

#include <algorithm>
#include <cmath>

#include "net/messages/chart_mask.h"
#include "net/messages/zone_layout.h"

namespace halcyra {
namespace {

constexpr double kCellSize = 256.0;

const ChartGrid& gridOf(const ZoneChartMask& mask) {
    return mask.small ? kSmallChartGrid : kLargeChartGrid;
}

// The centre of cell `index` along an axis of `extent` units centred on the origin; the last
// cell is cut at the world's edge.
double cellCentre(uint32_t index, double extent) {
    // With an extent of 1000, cell 3 starts at 768 and is cut at 1000, so its middle is 884, or
    // 384 from the centre.
    const double start = index * kCellSize;
    return (start + std::min(start + kCellSize, extent)) / 2.0 - extent / 2.0;
}

}  // namespace

uint32_t chartMaskCellTotal(const ZoneChartMask& mask) {
    const ChartGrid& grid = gridOf(mask);
    return grid.width * grid.height;
}

std::optional<WorldPoint> nearestUnchartedCell(const ZoneChartMask& mask, WorldPoint point) {
    const ChartGrid& grid = gridOf(mask);
    const double width = grid.zoneWidth;
    const double height = grid.zoneHeight;
    const bool wraps = !mask.small;
    double best = 1e30;
    std::optional<WorldPoint> found;
    for (uint32_t row = 0; row < grid.height; ++row) {
        const double y = cellCentre(row, height);
        double dy = y - point.y;
        // On the wrapping mask the remainder picks the shorter way round: with a height of 1000,
        // an offset of 900 becomes -100.
        if (wraps) dy = std::remainder(dy, height);
        for (uint32_t column = 0; column < grid.width; ++column) {
            if (mask.cell(column, row)) continue;
            const double x = cellCentre(column, width);
            double dx = x - point.x;
            if (wraps) dx = std::remainder(dx, width);
            const double d = dx * dx + dy * dy;
            // The strict comparison keeps the earlier cell on a tie. A NaN distance fails it as
            // well, which leaves the result empty.
            if (d < best) {
                best = d;
                found = WorldPoint{static_cast<float>(x), static_cast<float>(y)};
            }
        }
    }
    return found;
}

}  // namespace halcyra
