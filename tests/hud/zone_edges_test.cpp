// Where the zone's edge is drawn: the dashes of a seam, which seams of a wrapping zone cross the
// screen, and the escort instance's frame inside its half extents.
#include "hud/nav/zone_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/game_client.h"

namespace halcyra {
namespace {

// The zone edge cases pass this size in. The dash test gives its client no size, so it also relies
// on a new GameClient projecting to 1280 x 720.
constexpr float kW = 1280.0f;
constexpr float kH = 720.0f;

// A dash i starts at 44 * i and ends at 44 * i + 21 or at the path's end, whichever comes first.
// For 100 px the starts are 0, 44 and 88, and the third dash is cut from 109 to 100. At exactly 88
// px the third would have no length, so only two count.
TEST(ZoneEdges, DashesAre21PixelsEvery44TheLastCutAtTheEnd) {
    struct Case {
        const char* name;
        float length;
        std::vector<DashSpan> dashes;
    } cases[] = {
        {"a path of 100 px", 100.0f, {{0, 21}, {44, 65}, {88, 100}}},
        {"ending inside a gap", 66.0f, {{0, 21}, {44, 65}}},
        {"ending where a dash would start", 88.0f, {{0, 21}, {44, 65}}},
        {"just past a dash's start", 45.0f, {{0, 21}, {44, 45}}},
        {"shorter than one dash", 10.0f, {{0, 10}}},
        {"one pixel", 1.0f, {{0, 1}}},
        {"under a pixel", 0.9f, {}},
        {"nothing", 0.0f, {}},
    };
    for (const Case& c : cases) {
        // A wrong count has to end the test here, since the loop below indexes the expected dashes
        // by the returned count.
        ASSERT_EQ(dashCount(c.length), static_cast<int>(c.dashes.size())) << c.name;
        for (int i = 0; i < dashCount(c.length); ++i) {
            const DashSpan s = dashSpan(c.length, i);
            EXPECT_FLOAT_EQ(s.from, c.dashes[i].from) << c.name << " dash " << i;
            EXPECT_FLOAT_EQ(s.to, c.dashes[i].to) << c.name << " dash " << i;
        }
    }
}

// The path runs 100 px from x = 10, so the spans 0-21, 44-65 and 88-100 appear shifted by 10. A
// width of 2 puts half on each side of y = 100, giving 99 to 101.
TEST(ZoneEdges, TheDashesAreQuadsOfTheLineWidth) {
    GameClient client;
    drawDashedPath(&client, {10, 100}, {110, 100}, {1, 1, 1, 1}, 2.0f);
    ASSERT_EQ(client.geometryBatch.size(), 3u * 6u);  // two triangles a dash
    const float expected[3][2] = {{10, 31}, {54, 75}, {98, 110}};
    for (size_t d = 0; d < 3; ++d) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (size_t i = d * 6; i < d * 6 + 6; ++i) {
            const GeometryVertex& v = client.geometryBatch[i];
            // Vertices are in clip space, -1 to 1 with y pointing up, so y is flipped on the way
            // back to pixels.
            const float x = (v.x + 1.0f) * 0.5f * kW, y = (1.0f - v.y) * 0.5f * kH;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        EXPECT_NEAR(x0, expected[d][0], 1e-3f) << "dash " << d;
        EXPECT_NEAR(x1, expected[d][1], 1e-3f) << "dash " << d;
        EXPECT_NEAR(y0, 99.0f, 1e-3f) << "dash " << d;
        EXPECT_NEAR(y1, 101.0f, 1e-3f) << "dash " << d;
    }
}

// The bounds are half extents, and a seam lands at (±half - centre) * scale + half the screen. The
// east seam seen from x = 2000 is at 600 + 640 = 1240; the south one at scale 0.5 is at 300 + 360
// = 660. Each line spans the full screen on its other axis.
TEST(ZoneEdges, TheSeamsOfAWrappingZoneShowWhereTheyCrossTheScreen) {
    const ZoneBounds open{2600, 2600, 1, 1};
    const ZoneBounds narrow{400, 2600, 1, 1};
    const ZoneBounds closed{2600, 2600, 0, 0};
    const ZoneBounds wrapsYOnly{2600, 2600, 0, 1};
    struct Case {
        const char* name;
        ZoneBounds bounds;
        WorldPoint centre;
        float scale;
        std::vector<ZoneEdgeLine> lines;
    } cases[] = {
        {"the middle of the zone shows none", open, {0, 0}, 1.0f, {}},
        {"the east seam", open, {2000, 0}, 1.0f, {{{1240, 0}, {1240, kH}}}},
        {"the south seam, scaled", open, {0, 2000}, 0.5f, {{{0, 660}, {kW, 660}}}},
        {"a corner: x seam first, then y",
         open,
         {2500, -2500},
         1.0f,
         {{{740, 0}, {740, kH}}, {{0, 260}, {kW, 260}}}},
        {"both seams of a narrow axis",
         narrow,
         {0, 0},
         1.0f,
         {{{240, 0}, {240, kH}}, {{1040, 0}, {1040, kH}}}},
        {"a seam at W + 1 still shows", open, {1959, 0}, 1.0f, {{{1281, 0}, {1281, kH}}}},
        {"a seam at W + 3 does not", open, {1957, 0}, 1.0f, {}},
        {"a seam at -2 still shows", open, {-1958, 0}, 1.0f, {{{-2, 0}, {-2, kH}}}},
        {"a seam at -3 does not", open, {-1957, 0}, 1.0f, {}},
        {"a closed zone has no seams", closed, {2500, -2500}, 1.0f, {}},
        {"only the axis that wraps", wrapsYOnly, {2500, -2500}, 1.0f, {{{0, 260}, {kW, 260}}}},
    };
    for (const Case& c : cases) {
        const ZoneEdgeLines got = zoneEdgeLines(c.bounds, false, c.centre, c.scale, kW, kH);
        ASSERT_EQ(got.count, static_cast<int>(c.lines.size())) << c.name;
        // The dashed flag is checked only when there is a line to draw; an empty result leaves it
        // open.
        if (got.count > 0) {
            EXPECT_TRUE(got.dashed) << c.name;
        }
        for (int i = 0; i < got.count; ++i) {
            EXPECT_FLOAT_EQ(got.lines[i].from.x, c.lines[i].from.x) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(got.lines[i].from.y, c.lines[i].from.y) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(got.lines[i].to.x, c.lines[i].to.x) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(got.lines[i].to.y, c.lines[i].to.y) << c.name << " line " << i;
        }
    }
}

// At scale 0.1 the inset half extent 2576 becomes 257.6 px, so the frame runs from 640 - 257.6 =
// 382.4 to 897.6 across. Unlike seams, sides far outside the screen are still returned: in the
// corridor case the left one is at x = -49136.
TEST(ZoneEdges, AnEscortInstanceIsFramed24UnitsInsideItsHalfExtents) {
    struct Case {
        const char* name;
        ZoneBounds bounds;
        WorldPoint centre;
        float scale;
        float left, top, right, bottom;
    } cases[] = {
        // ±2576 Rz; the zone's wrap flags draw no seams in an escort instance.
        {"2600 x 2600, wrapping", {2600, 2600, 1, 1}, {0, 0}, 0.1f, 382.4f, 102.4f, 897.6f, 617.6f},
        {"the convoy corridor, at its corner",
         kEscortZoneBounds,
         {24800, -13800},
         1.0f,
         -24976 - 24800 + 640,
         -13976 + 13800 + 360,
         24976 - 24800 + 640,
         13976 + 13800 + 360},
    };
    for (const Case& c : cases) {
        const ZoneEdgeLines got = zoneEdgeLines(c.bounds, true, c.centre, c.scale, kW, kH);
        ASSERT_EQ(got.count, 4) << c.name;
        EXPECT_FALSE(got.dashed) << c.name;
        // The order and direction count too: each side starts where the one before it ended,
        // closing the loop at the top left.
        const ZoneEdgeLine expected[4] = {
            {{c.left, c.top}, {c.right, c.top}},        // top
            {{c.right, c.top}, {c.right, c.bottom}},    // right
            {{c.right, c.bottom}, {c.left, c.bottom}},  // bottom
            {{c.left, c.bottom}, {c.left, c.top}},      // left
        };
        for (int i = 0; i < 4; ++i) {
            // Near 49136 neighbouring floats lie about 0.004 apart, so for the corridor's far left
            // side this tolerance demands the exact value.
            EXPECT_NEAR(got.lines[i].from.x, expected[i].from.x, 1e-3f) << c.name << " " << i;
            EXPECT_NEAR(got.lines[i].from.y, expected[i].from.y, 1e-3f) << c.name << " " << i;
            EXPECT_NEAR(got.lines[i].to.x, expected[i].to.x, 1e-3f) << c.name << " " << i;
            EXPECT_NEAR(got.lines[i].to.y, expected[i].to.y, 1e-3f) << c.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace halcyra
