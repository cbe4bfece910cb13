#pragma once
// The chart mask in its ZVC1 encoding, and the layout image a layout delta transfer carries:
// a whole layout message of a charted zone followed by the mask of the cells charted there.

#include <cstdint>
#include <span>

#include "net/messages/zone_layout.h"

namespace halcyra {

// The two chart grids: 256-unit cells over a zone of 96000 x 54000 or 192000 x 108000 units.
struct ChartGrid {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t words = 0;
    uint32_t tilesPerRow = 0;
    uint32_t tiles = 0;
    float zoneWidth = 0;
    float zoneHeight = 0;
};
inline constexpr ChartGrid kSmallChartGrid{375, 211, 1237, 24, 336, 96000, 54000};
inline constexpr ChartGrid kLargeChartGrid{750, 422, 4946, 47, 1269, 192000, 108000};
static_assert(kSmallChartGrid.words == (375 * 211 + 63) / 64 &&
              kLargeChartGrid.words == (750 * 422 + 63) / 64);
static_assert(kSmallChartGrid.tiles == 24 * 14 && kLargeChartGrid.tiles == 47 * 27);

// Decodes a ZVC1 chart mask encoding. `small` tells which grid the encoding declared, also for
// an encoding without a charted cell, whose mask stays empty. False leaves `out` as it was.
bool decodeChartMask(std::span<const uint8_t> encoding, ZoneChartMask& out, bool* small = nullptr);

// Decodes the image a layout delta transfer carries: a length, a whole ZoneLayoutUpdate of a
// charted zone and its chart mask, whose grid must fit the zone. False leaves both outputs
// as they were.
bool decodeZoneLayoutImage(std::span<const uint8_t> image, ZoneLayout& layout, ZoneChartMask& mask);

}  // namespace halcyra
