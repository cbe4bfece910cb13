/*
 * Samples a scalar field at the points of a grid spanning the layout, then cuts each grid cell, as
 * two triangles, at the contour level to get filled triangles and outline segments. The field
 * comes either from summed blobs or from one fixed shape, and the steps after it are the same for
 * both. The refresh function compares a key of layout id, zone id and revision with the one held
 * in the client, and does this work just when they differ. It then tests the layout's blobs
 * against the new triangles, so the triangles must be stored before the blobs are picked, and the
 * key is written last.
 */
#include "hud/chart/zone_region_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "client/game_client.h"
#include "sim/collision/density_contour.h"

namespace halcyra {

namespace {

// A blob adds (1 - d^2 / reach^2)^2 within 850 units of its centre: a single blob peaks at 1,
// below the contour level, so a region shows only where blobs overlap.
constexpr float kBlobReachSquared = 722500.0f;
// About one grid cell per 320 units, within these bounds per axis.
constexpr float kGridSpacing = 320.0f;
// At least two cells keep the divisor of the grid step above zero, even for a layout with no
// extent.
constexpr float kMinGridCells = 2.0f;
// The upper bound limits the work on large layouts by making cells coarser: a half extent of
// 48,000 asks for 300 cells, gets 224, and each is then about 429 units wide.
constexpr float kMaxGridCells = 224.0f;

// The graveyard layer's surface system draws a fixed wobbly ellipse instead of its blobs.
constexpr uint8_t kSurfaceSystemClass = 2;
constexpr uint32_t kGraveyardZone = 6;
constexpr uint32_t kGraveyardShapeSiteId = 91;
constexpr uint8_t kGraveyardShapeSiteKind = 20;

// Zone class, zone id and a site with the matching id and kind must all be present; a layout that
// lacks the site falls back to its blobs.
bool hasGraveyardShape(const ZoneLayout& layout) {
    if (layout.zoneClass != kSurfaceSystemClass || layout.zoneId != kGraveyardZone) return false;
    return std::any_of(layout.sites.begin(), layout.sites.end(), [](const ZoneSite& site) {
        return site.id == kGraveyardShapeSiteId && site.kind == kGraveyardShapeSiteKind;
    });
}

// Works in units of the ellipse's half axes around (60000, -27000), where the value drops by one
// per unit of distance along a ray. The sine and cosine terms shift it by at most 0.055 depending
// on the angle, which makes the edge wobble. At u = 1, v = 0 the angle is 0 and the result is 1 +
// 0 + 0.02 + 1.12 - 1 = 1.14.
float graveyardField(float x, float y) {
    const float u = (x - 60000.0f) / 34000.0f;
    const float v = (y + 27000.0f) / 24000.0f;
    const float theta = std::atan2(v, u);
    return 1.0f + 0.035f * std::sin(5.0f * theta) + 0.02f * std::cos(3.0f * theta) + 1.12f -
           std::sqrt(u * u + v * v);
}

int gridCells(float halfExtent) {
    return static_cast<int>(
        std::clamp(std::ceil(2.0f * halfExtent / kGridSpacing), kMinGridCells, kMaxGridCells));
}

// The blob field at every grid point. Each blob visits only the rows and columns within its
// reach, adding to a point in layout order, so every sum is the one a point-by-point pass over
// all blobs gives.
void addBlobField(const ZoneLayout& layout, const std::vector<float>& xs,
                  const std::vector<float>& ys, std::vector<float>& field) {
    const bool wrapsX = layout.flags & kLayoutWrapX, wrapsY = layout.flags & kLayoutWrapY;
    const size_t columns = xs.size();
    std::vector<float> dx(xs.size()), dy(ys.size());
    std::vector<size_t> nearColumns, nearRows;
    for (const ZoneObstacle& blob : layout.obstacles) {
        nearColumns.clear();
        nearRows.clear();
        for (size_t j = 0; j < xs.size(); ++j) {
            dx[j] = xs[j] - blob.x;
            // On a wrapping axis the offset to the nearest copy of the blob counts. With a half
            // width of 96,000, a point at 95,900 and a blob at -95,900 are 191,800 apart, which
            // the remainder turns into -200. Without it a region would break off at the seam.
            if (wrapsX) dx[j] = std::remainder(dx[j], 2.0f * layout.halfWidth);
            if (dx[j] * dx[j] < kBlobReachSquared) nearColumns.push_back(j);
        }
        for (size_t i = 0; i < ys.size(); ++i) {
            dy[i] = ys[i] - blob.y;
            if (wrapsY) dy[i] = std::remainder(dy[i], 2.0f * layout.halfHeight);
            if (dy[i] * dy[i] < kBlobReachSquared) nearRows.push_back(i);
        }
        // The near rows and columns form a square around the blob, which keeps the inner loop off
        // the rest of the grid.
        for (const size_t i : nearRows) {
            for (const size_t j : nearColumns) {
                const float d2 = dx[j] * dx[j] + dy[i] * dy[i];
                // The corners of that square lie outside the reach and must be skipped, because
                // squaring a negative w would add a positive amount. With both offsets at 700, d2
                // is 980,000 and w about -0.36, which would wrongly add about 0.13.
                if (d2 >= kBlobReachSquared) continue;
                const float w = 1.0f - d2 / kBlobReachSquared;
                // A point 425 units from a blob has d2 / reach^2 = 0.25, so w is 0.75 and the blob
                // adds 0.5625; two blobs at that distance give 1.125.
                field[i * columns + j] += w * w;
            }
        }
    }
}

bool touchesRegion(const ZoneObstacle& blob, const std::vector<ZoneRegionTriangle>& triangles) {
    const Vec2 centre{blob.x, blob.y};
    // The blob's own radius decides here, not the fixed reach used for the field. Exact contact
    // counts as touching, and an empty triangle list gives false.
    const float r2 = blob.radius * blob.radius;
    for (const ZoneRegionTriangle& t : triangles) {
        // A triangle whose bounds lie farther away cannot hold a nearer point (the unit of slack
        // covers the rounding of the projections).
        const float reach = blob.radius + 1.0f;
        const float left = std::min({t[0].x, t[1].x, t[2].x}) - reach;
        const float right = std::max({t[0].x, t[1].x, t[2].x}) + reach;
        const float top = std::min({t[0].y, t[1].y, t[2].y}) - reach;
        const float bottom = std::max({t[0].y, t[1].y, t[2].y}) + reach;
        if (centre.x < left || centre.x > right || centre.y < top || centre.y > bottom) continue;
        const Vec2 p =
            closestPointOnTriangle(centre, {t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y});
        const float ex = p.x - centre.x, ey = p.y - centre.y;
        if (ex * ex + ey * ey <= r2) return true;
    }
    return false;
}

}  // namespace

ZoneRegionGeometry buildZoneRegionGeometry(const ZoneLayout& layout) {
    ZoneRegionGeometry region;
    const bool graveyard = hasGraveyardShape(layout);
    if (layout.obstacles.empty() && !graveyard) return region;

    const int nx = gridCells(layout.halfWidth), ny = gridCells(layout.halfHeight);
    const float stepX = 2.0f * layout.halfWidth / static_cast<float>(nx);
    const float stepY = 2.0f * layout.halfHeight / static_cast<float>(ny);
    // A row of nx cells has nx + 1 points, running from minus the half extent to plus the half
    // extent.
    std::vector<float> xs(static_cast<size_t>(nx) + 1), ys(static_cast<size_t>(ny) + 1);
    for (size_t j = 0; j < xs.size(); ++j)
        xs[j] = static_cast<float>(j) * stepX - layout.halfWidth;
    for (size_t i = 0; i < ys.size(); ++i)
        ys[i] = static_cast<float>(i) * stepY - layout.halfHeight;

    const size_t columns = xs.size();
    // Stored row by row: the point in column j of row i is at i * columns + j, here and in
    // addBlobField.
    std::vector<float> field(xs.size() * ys.size(), 0.0f);
    if (graveyard) {
        for (size_t i = 0; i < ys.size(); ++i) {
            for (size_t j = 0; j < columns; ++j)
                field[i * columns + j] = graveyardField(xs[j], ys[i]);
        }
    } else {
        addBlobField(layout, xs, ys, field);
    }

    std::vector<ContourTriangle> filled;
    std::vector<ContourSegment> outline;
    auto corner = [&](size_t j, size_t i) {
        return std::pair<WorldPoint, float>{{xs[j], ys[i]}, field[i * columns + j]};
    };
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        for (size_t j = 0; j + 1 < columns; ++j) {
            // The corners run around the cell, and both triangles share the diagonal from a to c.
            // The field values on that diagonal are the same for both, so the cut meets there
            // without a gap.
            const auto a = corner(j, i), b = corner(j + 1, i), c = corner(j + 1, i + 1),
                       d = corner(j, i + 1);
            clipTriangleAtLevel(filled, outline, {a.first, b.first, c.first},
                                {a.second, b.second, c.second});
            clipTriangleAtLevel(filled, outline, {a.first, c.first, d.first},
                                {a.second, c.second, d.second});
        }
    }
    region.triangles.reserve(filled.size());
    for (const ContourTriangle& t : filled)
        region.triangles.push_back({t.a, t.b, t.c});
    region.outline.reserve(outline.size());
    for (const ContourSegment& s : outline)
        region.outline.push_back({s.a, s.b});
    return region;
}

void refreshZoneLayoutCache(GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr) return;
    const ZoneRegionKey key{layout->layoutId, static_cast<int32_t>(layout->zoneId),
                            client->network.zoneLayoutRevision()};
    // The revision catches a layout that was replaced under the same layout and zone ids.
    const ZoneRegionKey& held = client->zoneRegionKey;
    if (held.layoutId == key.layoutId && held.zoneId == key.zoneId && held.revision == key.revision)
        return;
    ZoneRegionGeometry region = buildZoneRegionGeometry(*layout);
    client->zoneRegionTriangles = std::move(region.triangles);
    client->zoneRegionOutline = std::move(region.outline);
    client->zoneRegionBlobs.clear();
    for (const ZoneObstacle& blob : layout->obstacles) {
        if (touchesRegion(blob, client->zoneRegionTriangles))
            client->zoneRegionBlobs.push_back(blob);
    }
    // Stored after the rebuild, so if building the region throws, the old key stays and the next
    // call tries again.
    client->zoneRegionKey = key;
}

}  // namespace halcyra
