/*
 * Turns a received zone layout message into a ZoneLayout and answers whether a circle meets a
 * blocking raster cell. Decoding fills a local copy, checks the counts against the bytes present,
 * then hands the result to isValid, and only a layout that passes replaces the caller's. isValid
 * checks scalars and rasters before sites, areas and obstacles, because its last step runs the
 * raster test on the arrival site and that test indexes the cells without checks of its own.
 * Wrapping axes are measured through wrapOffset, which needs a half extent above zero.
 */
#include "net/messages/zone_layout.h"

#include <algorithm>
#include <cmath>

#include "net/wire/message_framing.h"
#include "net/wire/wire_fields.h"

namespace halcyra {

namespace {

// Record sizes in message bytes, not sizeof values. The reads in decodeZoneLayoutUpdate must add
// up to them, skipped bytes included, so a changed record needs both edited.
constexpr uint64_t kRasterHeadSize = 20;
constexpr uint64_t kSiteSize = 20;
constexpr uint64_t kAreaSize = 28;
constexpr uint64_t kObstacleSize = 12;
constexpr float kMaxCellSize = 4096.0f;
constexpr float kMinHalfExtent = 500.0f;
constexpr uint8_t kArrivalSiteKind = 0;
constexpr uint8_t kCircularSiteKind = 2;

// Brings an offset into [-half, half] across a wrapping axis.
float wrapOffset(float d, bool wraps, float half) {
    // The remainder rounds to the nearest multiple, so the result is the shorter way round: with
    // half 2600, an offset of 5000 becomes 5000 - 5200 = -200.
    return wraps ? std::remainder(d, 2.0f * half) : d;
}

bool levelsValid(const ZoneLayout& l) {
    const bool classesGiven = l.classA <= 5 && l.classB <= 5;
    // Class 2 needs both class values and no levels. Elsewhere a level range is optional, but only
    // class 0 may have one; a half-filled range such as 3 to 0 fails the ordering test below.
    if (l.zoneClass == 2 && (!classesGiven || l.levelLow != 0 || l.levelHigh != 0)) return false;
    if (l.levelLow == 0 && l.levelHigh == 0) return true;
    return l.zoneClass == 0 && classesGiven && l.levelLow >= 1 && l.levelLow <= l.levelHigh &&
           l.levelHigh <= 10;
}

bool rasterValid(const ZoneRaster& r) {
    if (!finiteMagnitude(r.x0, kMaxWorldCoordinate) || !finiteMagnitude(r.y0, kMaxWorldCoordinate))
        return false;
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(r.cellSize > 0 && r.cellSize <= kMaxCellSize)) return false;
    if (r.columns == 0 || r.rows == 0) return false;
    // The cast comes before the product because two 16-bit values multiply as int, which 65535 x
    // 65535 would overflow. touchesRaster relies on this size when it computes row pointers.
    if (r.cells.size() != static_cast<size_t>(r.columns) * r.rows) return false;
    return std::all_of(r.cells.begin(), r.cells.end(), [](uint8_t c) { return c <= 1; });
}

bool siteFlagsValid(const ZoneSite& s, uint8_t zoneClass) {
    // Only circular sites carry flags. The rules below leave the values 1, 2 and 5 in any zone
    // class, and 10 in class 2 only.
    if (s.kind != kCircularSiteKind) return s.flags == 0;
    const uint8_t f = s.flags;
    if (f >= 16) return false;
    if (((f & 1) != 0) == ((f & 2) != 0)) return false;  // exactly one of bits 0 and 1
    if ((f & 4) && !(f & 1)) return false;
    if ((f & 8) && (!(f & 2) || zoneClass != 2)) return false;
    return true;
}

// Ids are unique within their list; sorted copies keep the test linear-logarithmic, since a
// transferred layout may list many sites.
template <typename T>
bool idsNonZeroAndUnique(const std::vector<T>& records) {
    std::vector<uint32_t> ids;
    ids.reserve(records.size());
    for (const T& r : records) {
        if (r.id == 0) return false;
        ids.push_back(r.id);
    }
    std::sort(ids.begin(), ids.end());
    // Sorting brings equal ids together, which adjacent_find needs as it compares neighbours only:
    // 7, 3, 7 becomes 3, 7, 7 and fails.
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

bool withinHalfExtents(const ZoneLayout& l, float x, float y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= l.halfWidth &&
           std::fabs(y) <= l.halfHeight;
}

}  // namespace

bool ZoneLayout::isValid() const {
    if (layoutId == 0 || instanceId == 0 || tick == 0 || zoneId > 9999) return false;
    if (zoneClass > 2 || flags >= 8 || ((flags & kLayoutCharted) && zoneClass == 1)) return false;
    if (!finiteIn(halfWidth, kMinHalfExtent, kMaxWorldCoordinate) ||
        !finiteIn(halfHeight, kMinHalfExtent, kMaxWorldCoordinate) ||
        !finiteIn(layoutParameter, -0.5f, 0.5f))
        return false;
    if ((classA > 5 && classA != 255) || (classB > 5 && classB != 255)) return false;
    // The two class values are given together or are both 255.
    if ((classA == 255) != (classB == 255)) return false;
    if (!levelsValid(*this)) return false;
    if (obstacles.size() > kMaxZoneObstacles) return false;
    if (!std::all_of(rasters.begin(), rasters.end(), rasterValid)) return false;

    // A site has one radius for both axes, so the larger half extent limits it; an area's two
    // radii are each held to their own axis.
    const float largerHalf = std::max(halfWidth, halfHeight);
    if (!idsNonZeroAndUnique(sites) || !idsNonZeroAndUnique(areas)) return false;
    for (const ZoneSite& s : sites) {
        if (s.kind > 20 || !withinHalfExtents(*this, s.x, s.y)) return false;
        if (!finiteIn(s.radius, 0, largerHalf) || !siteFlagsValid(s, zoneClass)) return false;
    }
    for (const ZoneArea& a : areas) {
        if (a.areaKind != 0 || a.areaType != 15 || !withinHalfExtents(*this, a.x, a.y))
            return false;
        if (!finiteIn(a.radiusX, 64, halfWidth) || !finiteIn(a.radiusY, 64, halfHeight) ||
            !finiteIn(a.strength, 0, 2000))
            return false;
    }
    for (const ZoneObstacle& o : obstacles)
        if (!withinHalfExtents(*this, o.x, o.y) || !(o.radius > 0 && o.radius <= kMaxCellSize))
            return false;

    const auto arrival = std::find_if(sites.begin(), sites.end(),
                                      [](const ZoneSite& s) { return s.kind == kArrivalSiteKind; });
    // Without an arrival site the layout passes only when charted. Otherwise the first one in list
    // order is tested for clearance.
    if (arrival == sites.end()) return (flags & kLayoutCharted) != 0;
    return !touchesAnyRaster(arrival->x, arrival->y, kStartSiteClearance);
}

bool ZoneLayout::touchesRaster(const ZoneRaster& layer, float x, float y, float r) const {
    const bool wrapsX = (flags & kLayoutWrapX) != 0, wrapsY = (flags & kLayoutWrapY) != 0;
    const float c = layer.cellSize;
    const float spanX = layer.columns * c, spanY = layer.rows * c;
    // u and v are the point's distances from the raster's low edges. The offset is wrapped about
    // the raster's centre, then shifted back. With half width 2600, x0 2300 and a span of 500, x =
    // -2500 lies -5050 from the centre, wraps to 150 and gives u = 400, inside the raster.
    const float u = wrapOffset(x - (layer.x0 + spanX / 2), wrapsX, halfWidth) + spanX / 2;
    const float v = wrapOffset(y - (layer.y0 + spanY / 2), wrapsY, halfHeight) + spanY / 2;
    // Quick way out for a circle whose bounding box misses the raster; a NaN coordinate also ends
    // here, before any index is made from it.
    if (!(u >= -r && u <= spanX + r && v >= -r && v <= spanY + r)) return false;

    // Clamps while still a float, so the cast to int stays in range: -1.2 floors to -2 and becomes
    // index 0. Needs at least one column and row, which rasterValid ensures.
    const auto clampIndex = [](float f, int count) {
        return static_cast<int>(std::clamp(std::floor(f), 0.0f, static_cast<float>(count - 1)));
    };
    const int firstColumn = clampIndex((u - r) / c, layer.columns);
    const int lastColumn = clampIndex((u + r) / c, layer.columns);
    const int firstRow = clampIndex((v - r) / c, layer.rows);
    const int lastRow = clampIndex((v + r) / c, layer.rows);
    const float half = c / 2;
    for (int i = firstRow; i <= lastRow; ++i) {
        const uint8_t* row = layer.cells.data() + static_cast<size_t>(i) * layer.columns;
        for (int j = firstColumn; j <= lastColumn; ++j) {
            if (row[j] == 0) continue;
            const float ex = wrapOffset(x - ((j + 0.5f) * c + layer.x0), wrapsX, halfWidth);
            const float ey = wrapOffset(y - ((i + 0.5f) * c + layer.y0), wrapsY, halfHeight);
            // What is left after clamping is the distance to the cell's nearest edge, or 0 inside
            // it. For a cell of 50, ex = 40 leaves dx = 15.
            const float dx = ex - std::clamp(ex, -half, half);
            const float dy = ey - std::clamp(ey, -half, half);
            // Strict, so a cell exactly r away does not count and a radius of 0 touches nothing.
            if (r * r > dx * dx + dy * dy) return true;
        }
    }
    return false;
}

bool ZoneLayout::touchesAnyRaster(float x, float y, float r) const {
    return std::any_of(rasters.begin(), rasters.end(),
                       [&](const ZoneRaster& layer) { return touchesRaster(layer, x, y, r); });
}

bool decodeZoneLayoutUpdate(std::span<const uint8_t> message, ZoneLayout& layout) {
    if (message.size() < kZoneLayoutHeadSize ||
        !hasMessageHeader(message, MessageType::ZoneLayoutUpdate))
        return false;
    ByteReader in(message);
    skipBytes(in, kMessageHeaderSize);
    // Reads go into a copy, so each early return leaves the caller's layout as it was.
    ZoneLayout l = layout;
    l.layoutId = in.u32();
    l.instanceId = in.u32();
    l.tick = in.u32();
    l.zoneId = in.u32();
    l.zoneClass = in.u8();
    l.flags = in.u8();
    l.halfWidth = in.f32();
    l.halfHeight = in.f32();
    l.layoutParameter = in.f32();
    l.layoutValue = in.u32();
    l.classA = in.u8();
    l.classB = in.u8();
    l.levelLow = in.u8();
    l.levelHigh = in.u8();
    const uint64_t obstacleCount = in.u32();
    const uint64_t rasterCount = in.u32();
    const uint64_t siteCount = in.u32();
    const uint64_t areaCount = in.u32();
    // The counts come from outside: every product is taken in 64 bits and checked against the
    // bytes that are really there before anything is reserved.
    const uint64_t rest = in.remaining();
    // In 32 bits, 214748365 sites of 20 bytes would wrap to 4 and pass. Obstacles are held to
    // their fixed maximum here and to the real length further down.
    if (obstacleCount > kMaxZoneObstacles || rasterCount * kRasterHeadSize > rest ||
        siteCount * kSiteSize > rest || areaCount * kAreaSize > rest)
        return false;

    l.rasters.clear();
    l.rasters.resize(rasterCount);
    for (ZoneRaster& r : l.rasters) {
        if (in.remaining() < kRasterHeadSize) return false;
        r.x0 = in.f32();
        r.y0 = in.f32();
        r.cellSize = in.f32();
        r.columns = in.u16();
        r.rows = in.u16();
        const uint32_t cellCount = in.u32();
        // The product of two 16-bit values fits in 32 unsigned bits, so the comparison cannot
        // wrap.
        if (cellCount != static_cast<uint32_t>(r.columns) * r.rows) return false;
        const std::span<const uint8_t> cells = in.view(cellCount);
        if (!in.ok()) return false;
        r.cells.assign(cells.begin(), cells.end());
    }
    // The remaining lists must fill the message exactly, with no bytes left over. Two sites, one
    // area and three obstacles need 40 + 28 + 36 = 104 bytes. This comes before the resizes, so
    // those are bounded by bytes received.
    if (in.remaining() !=
        siteCount * kSiteSize + areaCount * kAreaSize + obstacleCount * kObstacleSize)
        return false;
    l.sites.resize(siteCount);
    for (ZoneSite& s : l.sites) {
        s.id = in.u32();
        s.kind = in.u8();
        s.flags = in.u8();
        // Two unread bytes bring the record to its 20 bytes; their content is not checked.
        skipBytes(in, 2);
        s.x = in.f32();
        s.y = in.f32();
        s.radius = in.f32();
    }
    l.areas.resize(areaCount);
    for (ZoneArea& a : l.areas) {
        a.id = in.u32();
        a.areaKind = in.u8();
        a.areaType = in.u8();
        skipBytes(in, 2);
        a.x = in.f32();
        a.y = in.f32();
        a.radiusX = in.f32();
        a.radiusY = in.f32();
        a.strength = in.f32();
    }
    // Obstacles come last in the message although their count comes first.
    l.obstacles.resize(obstacleCount);
    for (ZoneObstacle& o : l.obstacles) {
        o.x = in.f32();
        o.y = in.f32();
        o.radius = in.f32();
    }
    if (!in.ok() || !l.isValid()) return false;
    layout = std::move(l);
    return true;
}

}  // namespace halcyra
