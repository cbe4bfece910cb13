// The zone region cache: the region where the layout's blobs overlap, its outline, the blobs
// that touch it, and a rebuild only when the layout it came from changes.
#include "hud/chart/zone_region_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

ZoneLayout layoutWith(float halfExtent, uint8_t flags, std::vector<ZoneObstacle> blobs) {
    ZoneLayout layout;
    layout.halfWidth = halfExtent;
    layout.halfHeight = halfExtent;
    layout.flags = flags;
    layout.obstacles = std::move(blobs);
    return layout;
}

float triangleArea(const ZoneRegionTriangle& t) {
    return 0.5f *
           std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
}

TEST(ZoneRegionGeometry, CoversWhatTheBlobFieldRaisesAboveTheLevel) {
    // Twelve blobs at the centre lift the whole 1000 x 1000 zone above the level: its 4 x 4 grid
    // cells give two whole triangles each, with no outline.
    const ZoneRegionGeometry full = buildZoneRegionGeometry(
        layoutWith(500, 0, std::vector<ZoneObstacle>(12, ZoneObstacle{0, 0, 50})));
    EXPECT_EQ(full.triangles.size(), 32u);
    EXPECT_TRUE(full.outline.empty());
    float area = 0;
    for (const ZoneRegionTriangle& t : full.triangles)
        area += triangleArea(t);
    EXPECT_NEAR(area, 1000.0f * 1000.0f, 1.0f);

    // A single blob peaks at 1, below the level; no blobs at all gives nothing either.
    for (const ZoneLayout& layout : {layoutWith(2600, 3, {{0, 0, 50}}), layoutWith(2600, 3, {})}) {
        const ZoneRegionGeometry none = buildZoneRegionGeometry(layout);
        EXPECT_TRUE(none.triangles.empty());
        EXPECT_TRUE(none.outline.empty());
    }
}

TEST(ZoneRegionGeometry, TwoCoincidentBlobsMakeADiscOfAbout426Units) {
    // 850 sqrt(1 - sqrt(0.56)), as closely as the grid's cells resolve it: the level line is cut
    // straight across each cell, so it runs a little inside the true circle, the more so the
    // coarser the cells.
    const float radius = 850.0f * std::sqrt(1.0f - std::sqrt(0.56f));
    struct Case {
        const char* what;
        float halfExtent;
        uint8_t flags;
        WorldPoint centre;
        float inner;    // the outline's nearest point, in radii
        float minArea;  // of the circle's
    } cases[] = {
        {"at the origin, 306-unit cells", 2600, 3, {0, 0}, 0.9f, 0.8f},
        {"between grid points of a closed zone", 2600, 0, {1111, -777}, 0.9f, 0.8f},
        {"on the corner of a wrapping zone, in four parts", 2600, 3, {2600, 2600}, 0.9f, 0.8f},
        {"a small zone's 280-unit cells", 700, 0, {0, 0}, 0.9f, 0.8f},
        {"the coarsest grid, 224 cells of 357 units", 40000, 0, {123, 4567}, 0.85f, 0.75f},
    };
    for (const Case& c : cases) {
        const ZoneRegionGeometry disc = buildZoneRegionGeometry(layoutWith(
            c.halfExtent, c.flags, {{c.centre.x, c.centre.y, 50}, {c.centre.x, c.centre.y, 50}}));
        ASSERT_FALSE(disc.triangles.empty()) << c.what;
        ASSERT_GE(disc.outline.size(), 8u) << c.what;
        const float period = 2 * c.halfExtent;
        auto fromCentre = [&](WorldPoint p) {
            const float dx =
                c.flags & 1 ? std::remainder(p.x - c.centre.x, period) : p.x - c.centre.x;
            const float dy =
                c.flags & 2 ? std::remainder(p.y - c.centre.y, period) : p.y - c.centre.y;
            return std::sqrt(dx * dx + dy * dy);
        };
        float nearest = 1e9f;
        for (const ZoneRegionSegment& s : disc.outline) {
            for (const WorldPoint& end : s) {
                nearest = std::min(nearest, fromCentre(end));
                EXPECT_LE(fromCentre(end), 1.02f * radius) << c.what;
            }
        }
        EXPECT_GE(nearest, c.inner * radius) << c.what;
        float area = 0;
        for (const ZoneRegionTriangle& t : disc.triangles) {
            area += triangleArea(t);
            for (const WorldPoint& p : t)
                EXPECT_LE(fromCentre(p), 1.02f * radius) << c.what;
        }
        const float circle = 3.1415927f * radius * radius;
        EXPECT_GT(area, c.minArea * circle) << c.what;
        EXPECT_LT(area, circle) << c.what;
    }
}

TEST(ZoneRegionGeometry, BlobsReachAcrossTheSeamOfAWrappingAxis) {
    struct Case {
        const char* what;
        uint8_t flags;
        bool farSide;
    } cases[] = {{"wrapping x", 1, true}, {"closed x", 0, false}};
    for (const Case& c : cases) {
        const ZoneRegionGeometry region =
            buildZoneRegionGeometry(layoutWith(2600, c.flags, {{2600, 0, 50}, {2600, 0, 50}}));
        bool near = false, far = false;
        for (const ZoneRegionTriangle& t : region.triangles) {
            for (const WorldPoint& p : t) {
                near |= p.x > 2000;
                far |= p.x < -2000;
            }
        }
        EXPECT_TRUE(near) << c.what;
        EXPECT_EQ(far, c.farSide) << c.what;
    }
}

TEST(ZoneRegionGeometry, TheGraveyardSurfaceShowsItsFixedShape) {
    ZoneLayout layout = layoutWith(100000, 0, {});
    layout.halfHeight = 60000;
    layout.zoneClass = 2;
    layout.zoneId = 6;
    layout.sites = {ZoneSite{91, 20, 0, 0, 0, 0}};
    const ZoneRegionGeometry shape = buildZoneRegionGeometry(layout);
    ASSERT_FALSE(shape.triangles.empty());
    // An ellipse of half axes 34000 x 24000 around (60000, -27000), give or take its wobble.
    for (const ZoneRegionTriangle& t : shape.triangles) {
        for (const WorldPoint& p : t) {
            const float u = (p.x - 60000.0f) / 34000.0f, v = (p.y + 27000.0f) / 24000.0f;
            EXPECT_LE(std::sqrt(u * u + v * v), 1.1f);
        }
    }
    // Without the marker site, or in another zone, the layout has no blobs and so no region.
    ZoneLayout unmarked = layout;
    unmarked.sites[0].kind = 19;
    EXPECT_TRUE(buildZoneRegionGeometry(unmarked).triangles.empty());
    ZoneLayout elsewhere = layout;
    elsewhere.zoneId = 5;
    EXPECT_TRUE(buildZoneRegionGeometry(elsewhere).triangles.empty());
}

class ZoneRegionCache : public ::testing::Test {
protected:
    void hold(const ZoneLayout& layout, uint32_t revision) {
        net_.zoneLayout = layout;
        net_.zoneLayoutPresent = 1;
        net_.zoneLayoutRevision = revision;
    }
    GameClient client_;
    testing::NetworkClientAccess::State& net_ =
        testing::NetworkClientAccess::state(client_.network);
};

TEST_F(ZoneRegionCache, KeepsTheBlobsThatTouchTheRegion) {
    const std::vector<ZoneObstacle> blobs = {{0, 0, 50}, {1500, 0, 100}, {0, 0, 50}, {500, 0, 100}};
    hold(layoutWith(2600, 3, blobs), 1);
    refreshZoneLayoutCache(&client_);
    ASSERT_EQ(client_.zoneRegionBlobs.size(), 3u);
    EXPECT_EQ(client_.zoneRegionBlobs[0].x, 0);
    EXPECT_EQ(client_.zoneRegionBlobs[1].x, 0);
    EXPECT_EQ(client_.zoneRegionBlobs[2].x, 500);
}

TEST_F(ZoneRegionCache, RebuildsOnlyWhenTheLayoutKeyChanges) {
    refreshZoneLayoutCache(&client_);  // no layout yet: nothing happens
    EXPECT_EQ(client_.zoneRegionKey.zoneId, -1);

    ZoneLayout layout = layoutWith(2600, 3, {{0, 0, 50}, {0, 0, 50}});
    layout.layoutId = 7;
    layout.zoneId = 3;
    hold(layout, 1);
    refreshZoneLayoutCache(&client_);
    EXPECT_EQ(client_.zoneRegionKey.layoutId, 7u);
    EXPECT_EQ(client_.zoneRegionKey.zoneId, 3);
    EXPECT_EQ(client_.zoneRegionKey.revision, 1u);
    const size_t built = client_.zoneRegionTriangles.size();
    ASSERT_GT(built, 0u);

    // The same key: the cache is left alone (an emptied cache stays empty).
    client_.zoneRegionTriangles.clear();
    refreshZoneLayoutCache(&client_);
    EXPECT_TRUE(client_.zoneRegionTriangles.empty());

    struct Change {
        const char* what;
        uint32_t layoutId, zoneId, revision;
    } changes[] = {
        {"a new revision", 7, 3, 2}, {"a new layout id", 8, 3, 2}, {"a new zone", 8, 4, 2}};
    for (const Change& c : changes) {
        client_.zoneRegionTriangles.clear();
        layout.layoutId = c.layoutId;
        layout.zoneId = c.zoneId;
        hold(layout, c.revision);
        refreshZoneLayoutCache(&client_);
        EXPECT_EQ(client_.zoneRegionTriangles.size(), built) << c.what;
        EXPECT_EQ(client_.zoneRegionKey.zoneId, static_cast<int32_t>(c.zoneId)) << c.what;
    }

    // Losing the layout keeps the last cache.
    net_.zoneLayoutPresent = 0;
    refreshZoneLayoutCache(&client_);
    EXPECT_EQ(client_.zoneRegionTriangles.size(), built);
    EXPECT_EQ(client_.zoneRegionKey.zoneId, 4);
}

}  // namespace
}  // namespace halcyra
