// Where the sensor scope puts the world: its range and scale, the edge of what it shows, the wrap
// across a zone edge, and the clipping of raster cells at its rim.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/ui/sensor_scope.h"
#include "render/world/zone_region.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_objects.h"
#include "station/active_ship_record.h"

namespace halcyra {
namespace {

class ScopeGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        zoneBounds = kOpenZoneBounds;
        client.outOfWorld = 0;
        client.activeShipClass = 1;
        client.entities[0].x = 0;
        client.entities[0].y = 0;
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }
    GameClient client;
};

TEST_F(ScopeGeometryTest, ScaleMapsTheDetectionRangeToTheRim) {
    const ScopeGeometry scope = scopeGeometry(&client);
    ASSERT_GT(scope.radius, 20.0f);
    EXPECT_FLOAT_EQ(scope.range, activeShipDetectionRange(&client));
    EXPECT_NEAR(scope.scale * scope.range, scope.radius - 7.0f, 1e-3f);
}

TEST_F(ScopeGeometryTest, AContactAtTheEdgeIsInsideAndOnePixelFartherIsNot) {
    zoneBounds = kCaveZoneBounds;  // no wrap brings the far point back round
    const ScopeGeometry scope = scopeGeometry(&client);
    const float limit = scope.radius - 6.0f;
    const float atEdge = limit / scope.scale;
    // Just short of the edge within float rounding, and one pixel beyond it.
    EXPECT_TRUE(insideScope(scope, {atEdge * 0.99999f, 0}));
    EXPECT_FALSE(insideScope(scope, {(limit + 1.0f) / scope.scale, 0}));
}

TEST_F(ScopeGeometryTest, APointAcrossTheWrappingEdgeLiesJustBesideTheCentre) {
    client.entities[0].x = 2590;
    const ScopeGeometry scope = scopeGeometry(&client);
    const Vec2 p = scopePoint(scope, {-2590, 0});
    EXPECT_NEAR(p.x - scope.centre.x, 20.0f * scope.scale, 1e-3f);
    EXPECT_NEAR(p.y, scope.centre.y, 1e-3f);
}

TEST_F(ScopeGeometryTest, AnEscortInstanceSeesTheVisibleAreaNotTheSensorRange) {
    zoneBounds = kEscortZoneBounds;
    client.escortInstance = 1;
    const ScopeGeometry scope = scopeGeometry(&client);
    EXPECT_GE(scope.range, 1.04f * kEscortZoneBounds.halfExtentY);
    const float s = pixelsPerWorldUnit(&client);
    EXPECT_FLOAT_EQ(scope.range, std::max(1.04f * kEscortZoneBounds.halfExtentY,
                                          std::hypot(client.clientWidth * 0.5f / s,
                                                     client.clientHeight * 0.5f / s)));
}

TEST_F(ScopeGeometryTest, AShipWithoutSensorRangeSeesNothing) {
    client.shipSystems[kSensorArrayBay] = ItemRecord{};  // no sensor array: it reaches nowhere
    const ScopeGeometry scope = scopeGeometry(&client);
    ASSERT_EQ(scope.range, 0.0f);
    EXPECT_FALSE(insideScope(scope, {1, 1}));
    EXPECT_FALSE(insideScope(scope, {0, 0}));
}

TEST(ScopeCellClip, ACellOnTheRimKeepsOnlyWhatLiesInsideThePolygon) {
    const Vec2 centre{100, 100};
    const float limit = 50;
    std::vector<Vec2> out;
    clipScopeCell(centre, limit, {150, 100}, 20, 20, &out);
    ASSERT_GE(out.size(), 3u);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vec2& p : out) {
        EXPECT_LE(std::hypot(p.x - centre.x, p.y - centre.y), limit * 1.0001f + 10.0f);
        EXPECT_LE(p.x - centre.x, limit * 1.0001f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_FLOAT_EQ(minX, 140.0f);
    EXPECT_LE(maxX, 150.0f + 1e-3f);  // the 48-gon's corner on the axis touches the circle

    clipScopeCell(centre, limit, {300, 100}, 20, 20, &out);
    EXPECT_TRUE(out.empty());

    clipScopeCell(centre, limit, {100, 100}, 10, 10, &out);
    EXPECT_EQ(out.size(), 4u);  // wholly inside: the cell itself
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

TEST(FactionAlert, CountsDownInMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{65.2f, "FACTION ALERT  1:06"},
                          {59.0f, "FACTION ALERT  0:59"},
                          {0.0f, "FACTION ALERT  0:00"},
                          {-3.0f, "FACTION ALERT  0:00"},
                          {300.5f, "FACTION ALERT  5:01"}};
    for (const Case& c : cases) {
        char text[64];
        formatFactionAlert(c.seconds, text, sizeof(text));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST(ZoneRegionGeometry, ClosestPointOnATriangle) {
    const Vec2 a{0, 0}, b{10, 0}, c{0, 10};
    struct Case {
        const char* name;
        Vec2 p, a, b, c, expected;
    };
    const Case cases[] = {
        {"inside is itself", {2, 3}, a, b, c, {2, 3}},
        {"on an edge is itself", {5, 0}, a, b, c, {5, 0}},
        {"below ab projects on it", {4, -5}, a, b, c, {4, 0}},
        {"past a corner takes the corner", {-3, -4}, a, b, c, {0, 0}},
        {"beyond the long edge", {8, 8}, a, b, c, {5, 5}},
        {"either winding", {8, 8}, a, c, b, {5, 5}},
        // A triangle without area has no inside: its nearest edge point counts.
        {"flat triangle", {5, 3}, a, b, {20, 0}, {5, 0}},
        {"one point", {3, 4}, a, a, a, {0, 0}},
    };
    for (const Case& t : cases) {
        const Vec2 got = closestPointOnTriangle(t.p, t.a, t.b, t.c);
        EXPECT_NEAR(got.x, t.expected.x, 1e-4f) << t.name;
        EXPECT_NEAR(got.y, t.expected.y, 1e-4f) << t.name;
    }
}

TEST_F(ScopeGeometryTest, TheAreaPointIsTheMeanOfTheNearTrianglesNearestPoints) {
    zoneBounds = kCaveZoneBounds;  // no wrap folds the far triangles back
    const ScopeGeometry scope = scopeGeometry(&client);
    const float limit = scope.radius - 6.0f;
    EXPECT_FALSE(findScopeAreaPoint(&client, scope, limit).found);
    // One triangle around the focus, one beside it and one beyond the limit.
    const float u = 0.2f * limit / scope.scale;  // a fifth of the way to the rim
    client.zoneRegionTriangles = {
        {{{-u, -u}, {u, -u}, {0, u}}},
        {{{2 * u, -u}, {3 * u, 0}, {2 * u, u}}},
        {{{8 * u, 0}, {9 * u, 0}, {9 * u, u}}},
    };
    const ScopeAreaPoint area = findScopeAreaPoint(&client, scope, limit);
    ASSERT_TRUE(area.found);
    // The first gives the centre itself, the second the middle of its near edge, (2u, 0).
    const Vec2 second = scopePoint(scope, {2 * u, 0});
    EXPECT_NEAR(area.point.x, (scope.centre.x + second.x) / 2.0f, 1e-2f);
    EXPECT_NEAR(area.point.y, (scope.centre.y + second.y) / 2.0f, 1e-2f);
}

// How much of a solid raster cell the scope inks, and where: all of a cell well inside, part of a
// cell on the rim, nothing of a cell beyond it, wherever the cell lies in its tile and on whichever
// side of the zone's wrapping edge. At this scale a cell is smaller than a pixel, widened to one,
// and inked into the image of the blended cells, whose alpha adds up to the share of a pixel the
// cell covers times the cells' alpha.
TEST_F(ScopeGeometryTest, RasterCellsNearTheFocusAreQueuedAcrossTheWrapAndClippedAtTheRim) {
    zoneBounds = ZoneBounds{20000, 20000, 1, 1};  // wide enough that the rim lies inside it
    client.entities[0].x = 19990;                 // beside its wrapping edge
    const ScopeGeometry scope = scopeGeometry(&client);
    const float limit = scope.radius - 6.0f;
    constexpr float kSize = 40.0f;
    ASSERT_LT(kSize * scope.scale, 1.0f);
    // A tile of `columns` x 3 cells whose only solid cell is the one at (column, row), its centre
    // at `at`. A wide one ends just past that cell, as a short list of cells would: rows of open
    // cells are skipped several at a time, never past the end of the list.
    auto tileWithCellAt = [&](WorldPoint at, int column, int row, int columns) {
        TerrainTile tile;
        tile.columns = columns;
        tile.rows = 3;
        tile.cellSize = kSize;
        tile.originX = at.x - (column + 0.5f) * kSize;
        tile.originY = at.y - (row + 0.5f) * kSize;
        const size_t solid = static_cast<size_t>(row) * columns + column;
        tile.cells.assign(columns > 3 ? solid + 1 : 9, 0);
        tile.cells[solid] = 1;
        return tile;
    };
    const float rim = limit / scope.scale;  // world units from the focus to the clip's edge
    struct Case {
        const char* name;
        WorldPoint at;
        int column, row;
        float least, most;  // the share of the widened cell inked
        int columns = 3;
    };
    const Case cases[] = {
        {"beside the focus, across the wrapping edge",
         {-19990.0f + 60.0f, 0.0f},
         2,
         1,
         0.97f,
         1.03f},
        {"a third of the way out, first cell of its tile",
         {19990.0f, rim / 3.0f},
         0,
         0,
         0.97f,
         1.03f},
        {"on the rim", {19990.0f - rim, 0.0f}, 1, 2, 0.2f, 0.8f},
        {"beyond the rim by two cells", {19990.0f - rim - 2.5f * kSize, 0.0f}, 1, 1, 0.0f, 0.0f},
        {"past a row and more of open cells, the last of a short list",
         {19990.0f, -rim / 3.0f},
         17,
         1,
         0.97f,
         1.03f,
         20},
    };
    for (const Case& c : cases) {
        client.terrainTiles = {tileWithCellAt(c.at, c.column, c.row, c.columns)};
        client.textOverlay.clear();
        drawSensorScope(&client);
        size_t images = 0, polygons = 0;
        float share = 0.0f;
        const Vec2 cell = scopePoint(scope, c.at);
        for (const ShapeItem& shape : client.textOverlay.queuedShapes()) {
            if (shape.command == 0 && shape.pixelWidth > 0) {
                const float rows = static_cast<float>(shape.pixels.size() / shape.pixelWidth);
                EXPECT_TRUE(cell.x >= shape.x && cell.x <= shape.x + shape.pixelWidth &&
                            cell.y >= shape.y && cell.y <= shape.y + rows)
                    << c.name << ": the image lies where the cell does";
                for (uint32_t pixel : shape.pixels)
                    share += static_cast<float>(pixel >> 24) / (255.0f * 0.2f);
                ++images;
                continue;
            }
            if (shape.command == 0 && shape.colour.a == 0.2f && shape.colour.r == 0.45f) ++polygons;
        }
        EXPECT_EQ(polygons, 0u) << c.name << ": cells this small blend in the image only";
        EXPECT_EQ(images, c.most > 0.0f ? 1u : 0u) << c.name;
        EXPECT_GE(share, c.least) << c.name;
        EXPECT_LE(share, c.most) << c.name;
    }
    client.textOverlay.clear();
}

}  // namespace
}  // namespace halcyra
