#pragma once
// The survey of a zone as the chart mask records it: how many cells the mask has, and the
// nearest cell still to chart, which FIND UNCHARTED makes the waypoint.
#include <cstdint>
#include <optional>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct ZoneChartMask;

// 79125 cells for the bounded mask (375 x 211), 316500 for the wrapping one (750 x 422).
uint32_t chartMaskCellTotal(const ZoneChartMask& mask);
// The centre of the uncharted cell nearest to the point (across the seams of the wrapping
// mask; the earlier cell in row order on a tie); none when every cell is charted or the point is
// not a number.
std::optional<WorldPoint> nearestUnchartedCell(const ZoneChartMask& mask, WorldPoint point);

}  // namespace halcyra
