/*
 * Checks how points, offsets and angles are folded back into range, and how zone bounds are built
 * from a layout message. An axis either wraps, moving a point by the zone's full size, or is
 * closed and clamps it. Positions and offsets are tested with explicit bounds, except in one test
 * of the short forms, which read the process-wide zoneBounds and therefore need ScopedZoneBounds
 * to swap it. Coordinates are compared exactly where a float holds the values exactly.
 */
#include "sim/zones/zone_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "net/messages/zone_layout.h"
#include "tests/sim/geometry_fixtures.h"

namespace halcyra {
namespace {

using testing::ScopedZoneBounds;

// Half extents in x and y, then a wrap flag for each axis. 2600 means a zone from -2600 to 2600,
// so one wrap moves a point by 5200.
constexpr ZoneBounds kWrapping{2600, 2600, 1, 1};
constexpr ZoneBounds kClosed{25000, 14000, 0, 0};
constexpr ZoneBounds kWrapXOnly{2600, 2600, 1, 0};
constexpr ZoneBounds kWrapYOnly{2600, 1000, 0, 1};

struct WrapCase {
    std::string name;
    ZoneBounds bounds;
    WorldPoint in;
    WorldPoint out;
};

// Wrapping is one step: 2700 - 5200 = -2500, but 8000 - 5200 = 2800 is still outside and needs
// another call. The edge itself is kept on both sides. A closed axis clamps however far out the
// point is. With kWrapYOnly the y step is 2000, so 1100 becomes -900.
TEST(ZoneBounds, WrapPositionBringsPointsIntoTheZone) {
    const std::vector<WrapCase> cases = {
        {"past the right edge re-enters on the left", kWrapping, {2700, 0}, {-2500, 0}},
        {"past the left edge re-enters on the right", kWrapping, {-2601, 0}, {2599, 0}},
        {"the bound itself is inside", kWrapping, {2600, -2600}, {2600, -2600}},
        {"a point inside stays", kWrapping, {1234.5f, -17}, {1234.5f, -17}},
        {"the y axis wraps like x", kWrapping, {0, 2650}, {0, -2550}},
        {"one correction only", kWrapping, {8000, 0}, {2800, 0}},
        {"far below is corrected once too", kWrapping, {-8000, 0}, {-2800, 0}},
        {"a closed zone clamps both axes", kClosed, {26000, -15000}, {25000, -14000}},
        {"a closed zone keeps inside points", kClosed, {-24999, 13999}, {-24999, 13999}},
        {"only the wrapping axis wraps", kWrapXOnly, {2700, 2700}, {-2500, 2600}},
        {"only the wrapping axis wraps (y)", kWrapYOnly, {-2700, 1100}, {-2600, -900}},
    };
    for (const WrapCase& c : cases) {
        WorldPoint p = c.in;
        wrapPosition(c.bounds, p);
        EXPECT_EQ(p.x, c.out.x) << c.name;
        EXPECT_EQ(p.y, c.out.y) << c.name;
    }
}

TEST(ZoneBounds, ASecondWrapFinishesAFarPoint) {
    WorldPoint p{8000, 0};
    wrapPosition(kWrapping, p);
    wrapPosition(kWrapping, p);
    EXPECT_EQ(p.x, -2400);
}

TEST(ZoneBounds, TheProcessWideBoundsServeTheShortForms) {
    // Read before the override below. A test in the same process that leaves zoneBounds changed
    // makes these fail.
    EXPECT_EQ(zoneBounds.halfExtentX, 2600);
    EXPECT_EQ(zoneBounds.halfExtentY, 2600);
    EXPECT_EQ(zoneBounds.wrapX, 1);
    EXPECT_EQ(zoneBounds.wrapY, 1);
    ScopedZoneBounds closed(kClosed);
    WorldPoint p{26000, -15000};
    wrapPosition(p);
    EXPECT_EQ(p.x, 25000);
    EXPECT_EQ(p.y, -14000);
    float x = -30000, y = 5;
    wrapPositionXY(x, y);
    EXPECT_EQ(x, -25000);
    EXPECT_EQ(y, 5);
    // With the default wrapping bounds this would be 200, so -5000 shows that the override reaches
    // wrappedDelta too.
    const WorldPoint d = wrappedDelta({2500, 0}, {-2500, 0});
    EXPECT_EQ(d.x, -5000);
}

struct DeltaCase {
    std::string name;
    ZoneBounds bounds;
    WorldPoint from;
    WorldPoint to;
    WorldPoint delta;
};

// The raw offset is `to` minus `from`, corrected by one zone size once it exceeds half of it. From
// 2500 to -2500 it is -5000, and adding 5200 gives 200. At exactly 2600 both ways are equally long
// and the plain difference stays, while 2601 becomes -2599.
TEST(ZoneBounds, WrappedDeltaIsTheShortestOffset) {
    const std::vector<DeltaCase> cases = {
        {"across the right seam", kWrapping, {2500, 0}, {-2500, 0}, {200, 0}},
        {"across the left seam", kWrapping, {-2500, 0}, {2500, 0}, {-200, 0}},
        {"a closed zone keeps the long way", kClosed, {2500, 0}, {-2500, 0}, {-5000, 0}},
        {"exactly half a zone is not corrected", kWrapping, {-1300, 0}, {1300, 0}, {2600, 0}},
        {"just past half a zone goes the other way", kWrapping, {-1300, 0}, {1301, 0}, {-2599, 0}},
        {"across the y seam", kWrapping, {0, -2590}, {0, 2590}, {0, -20}},
        {"both seams at once", kWrapping, {2590, 2590}, {-2590, -2590}, {20, 20}},
        {"only the wrapping axis is corrected",
         kWrapXOnly,
         {2500, 2500},
         {-2500, -2500},
         {200, -5000}},
        {"only the wrapping axis is corrected (y)",
         kWrapYOnly,
         {2500, 900},
         {-2500, -900},
         {-5000, 200}},
        {"a near target is the plain difference", kWrapping, {10, 20}, {-30, 70}, {-40, 50}},
    };
    for (const DeltaCase& c : cases) {
        const WorldPoint d = wrappedDelta(c.bounds, c.from, c.to);
        EXPECT_EQ(d.x, c.delta.x) << c.name;
        EXPECT_EQ(d.y, c.delta.y) << c.name;
    }
}

TEST(ZoneBounds, WrappedDeltaStaysWithinHalfAZoneForPointsInside) {
    for (float from = -2600; from <= 2600; from += 137.5f) {
        for (float to = -2600; to <= 2600; to += 211.25f) {
            // From -2600 to 2470 the raw 5070 becomes -130, which leads to -2730. That is 5200
            // short of the target, and std::remainder counts it as 0.
            const WorldPoint d = wrappedDelta(kWrapping, {from, -from}, {to, -to});
            EXPECT_LE(std::fabs(d.x), 2600) << from << " " << to;
            EXPECT_LE(std::fabs(d.y), 2600) << from << " " << to;
            // Going the offset's way from `from` arrives at `to` (the two edges are one place).
            EXPECT_NEAR(std::remainder(from + d.x - to, 5200.0f), 0, 0.01f) << from << " " << to;
        }
    }
}

// Taking 5200 from infinity, or from a float as large as 3e38, changes nothing, so wrapping in a
// loop until the point is inside would not end. A NaN stays a NaN, and a bad x leaves y alone.
TEST(ZoneBounds, ServerPositionsThatAreNotNumbersDoNotHang) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    WorldPoint p{nan, inf};
    wrapPosition(kWrapping, p);
    EXPECT_TRUE(std::isnan(p.x));
    WorldPoint huge{3e38f, -3e38f};
    wrapPosition(kClosed, huge);
    EXPECT_EQ(huge.x, 25000);
    EXPECT_EQ(huge.y, -14000);
    const WorldPoint d = wrappedDelta(kWrapping, {0, 0}, {inf, 1});
    EXPECT_FALSE(std::isfinite(d.x));
    EXPECT_EQ(d.y, 1);
}

struct AngleCase {
    std::string name;
    float in;
    float out;
};

// 7 loses one turn and ends near 0.717; -10 gains two and ends near 2.566. Pi and -pi are both
// kept although they are the same direction.
TEST(ZoneBounds, WrapAngleBringsAnglesIntoOneTurn) {
    const std::vector<AngleCase> cases = {
        {"one turn too far", 7.0f, 7.0f - 6.2831855f},
        {"two turns short", -10.0f, -10.0f + 2 * 6.2831855f},
        {"pi stays", 3.1415927f, 3.1415927f},
        {"minus pi stays", -3.1415927f, -3.1415927f},
        {"inside stays", 1.25f, 1.25f},
        {"zero stays", 0.0f, 0.0f},
        {"a whole turn is zero", 6.2831855f, 0.0f},
    };
    for (const AngleCase& c : cases)
        EXPECT_FLOAT_EQ(wrapAngle(c.in), c.out) << c.name;
}

TEST(ZoneBounds, WrapAngleUsesTheGameFloatsOfPi) {
    EXPECT_EQ(kHalfTurn, 3.1415927f);
    EXPECT_EQ(kFullTurn, 6.2831855f);
    // Just past pi: one subtraction of the game's 2 pi, to the bit.
    const float a = std::nextafter(3.1415927f, 4.0f);
    EXPECT_EQ(wrapAngle(a), a - 6.2831855f);
}

TEST(ZoneBounds, WrapAngleAnswersEveryAngleWithinOneTurn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The float turn is about 1.7e-7 longer than the true one. Over the 796 turns in 5000 that
    // adds up to about 1.4e-4, which the tolerance has to cover. For the larger angles below the
    // drift is too great, so their range is checked instead.
    for (float a : {100.0f, -5000.0f}) {
        const float w = wrapAngle(a);
        EXPECT_NEAR(std::cos(w), std::cos(static_cast<double>(a)), 1e-3) << a;
        EXPECT_NEAR(std::sin(w), std::sin(static_cast<double>(a)), 1e-3) << a;
    }
    for (float a : {100.0f, -5000.0f, 1e7f, -3e9f, 1e30f, 3.4e38f, -3.4e38f}) {
        const float w = wrapAngle(a);
        EXPECT_GE(w, -3.1415927f) << a;
        EXPECT_LE(w, 3.1415927f) << a;
    }
    // A turn below the float's resolution would never end the stepping loops; such angles and
    // angles that are not numbers have no usable direction.
    EXPECT_EQ(wrapAngle(inf), 0.0f);
    EXPECT_EQ(wrapAngle(-inf), 0.0f);
    EXPECT_EQ(wrapAngle(nan), 0.0f);
}

TEST(ZoneBounds, LayoutBoundsTakeTheFlagBits) {
    ZoneLayout layout;
    layout.halfWidth = 9000;
    layout.halfHeight = 4000;
    // Bit 0 gives wrapX and bit 1 gives wrapY; 4 and 7 show that bit 2 is ignored. The result is 1
    // and not the masked bit: flags 2 gives a wrapY of 1.
    const struct {
        uint8_t flags;
        uint8_t wrapX;
        uint8_t wrapY;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {7, 1, 1}, {4, 0, 0}};
    for (const auto& c : cases) {
        layout.flags = c.flags;
        const ZoneBounds b = zoneBoundsFromLayout(layout);
        EXPECT_EQ(b.halfExtentX, 9000);
        EXPECT_EQ(b.halfExtentY, 4000);
        EXPECT_EQ(b.wrapX, c.wrapX) << int(c.flags);
        EXPECT_EQ(b.wrapY, c.wrapY) << int(c.flags);
    }
}

}  // namespace
}  // namespace halcyra
