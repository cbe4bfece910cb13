#pragma once
// The server's description of one zone instance: ids, extents and wrap flags, raster layers of
// blocking cells, sites, areas and obstacles, and the chart mask of the cells the pilot has
// charted. The defaults describe the open zone the client shows before any layout arrives.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halcyra {

struct ZoneRaster {
    float x0 = 0;
    float y0 = 0;
    float cellSize = 0;
    uint16_t columns = 0;
    uint16_t rows = 0;
    std::vector<uint8_t> cells;  // row by row: 0 open, 1 blocking
};

struct ZoneSite {
    uint32_t id = 0;
    uint8_t kind = 0;
    uint8_t flags = 0;
    float x = 0;
    float y = 0;
    float radius = 0;
};

struct ZoneArea {
    uint32_t id = 0;
    uint8_t areaKind = 0;
    uint8_t areaType = 0;
    float x = 0;
    float y = 0;
    float radiusX = 0;
    float radiusY = 0;
    float strength = 0;
};

struct ZoneObstacle {
    float x = 0;
    float y = 0;
    float radius = 0;
};

struct ZoneLayout {
    uint32_t layoutId = 1;
    uint32_t instanceId = 0;
    uint32_t tick = 0;
    uint32_t zoneId = 0;
    uint8_t zoneClass = 0;
    uint8_t flags = 3;  // both axes wrap
    float halfWidth = 2600;
    float halfHeight = 2600;
    float layoutParameter = 0;
    uint32_t layoutValue = 0;
    uint8_t classA = 255;
    uint8_t classB = 255;
    uint8_t levelLow = 0;
    uint8_t levelHigh = 0;
    std::vector<ZoneObstacle> obstacles;
    std::vector<ZoneRaster> rasters;
    std::vector<ZoneSite> sites;
    std::vector<ZoneArea> areas;

    // Every field, list and id rule of a received layout, the start site rule included.
    bool isValid() const;
    // True when a blocking cell of `layer` lies closer than `r` to the point; wrapping axes
    // measure across the seam. Visits only the cells within the radius's bounding box.
    bool touchesRaster(const ZoneRaster& layer, float x, float y, float r) const;
    bool touchesAnyRaster(float x, float y, float r) const;
};

inline constexpr uint32_t kMaxZoneObstacles = 320;
// The arrival site must stand this far clear of blocking cells.
inline constexpr float kStartSiteClearance = 56.0f;
inline constexpr uint8_t kLayoutWrapX = 1;
inline constexpr uint8_t kLayoutWrapY = 2;
inline constexpr uint8_t kLayoutCharted = 4;

// Decodes a whole ZoneLayoutUpdate message into `layout` (prefilled with the defaults) and
// returns true when it is valid; on false `layout` is left as it was.
bool decodeZoneLayoutUpdate(std::span<const uint8_t> message, ZoneLayout& layout);

// One bit per 256-unit cell; empty (no words, nothing charted) until the server sends one.
struct ZoneChartMask {
    std::vector<uint64_t> words;
    uint32_t chartedCount = 0;
    uint8_t small = 0;

    // Whether cell (x, y) is charted; false outside the grid (750 x 422 cells, 375 x 211 when
    // small) and everywhere for an empty mask.
    bool cell(int64_t x, int64_t y) const;
    // Whether the cell under a world point is charted. A wrapping zone folds the point into its
    // extent first; a bounded one answers false off its edges. False for a point that is not a
    // number.
    bool isSetAt(float x, float y) const;
};

}  // namespace halcyra
