/*
 * Checks the collision geometry on shapes simple enough to work out by hand: overlap with its
 * normal and depth, projection on an axis, and point, distance and segment queries. Tests with a
 * table of cases print the case name on failure. Squares come from the shared fixtures around the
 * origin, and the second shape of a pair is placed by an offset alone.
 */
#include "sim/collision/collision_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/sim/geometry_fixtures.h"

namespace halcyra {
namespace {

using testing::square;
using testing::squareOutline;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kEighthTurn = 0.7853982f;

// A square with one point repeated: a zero-length edge.
CollisionShape squareWithRepeatedPoint(float half) {
    HullShape s{};
    s.points[0] = {-half, -half};
    s.points[1] = {half, -half};
    // Points 1 and 2 coincide, so the edge between them has no length to divide by when its normal
    // is made; the shape should still behave like square(half).
    s.points[2] = {half, -half};
    s.points[3] = {half, half};
    s.points[4] = {-half, half};
    s.count = 5;
    return transformHullShape(s, 0, 1, 1);
}

// `offset` is the position of b seen from a, `normal` points from a towards b, and `depth` is the
// overlap along that normal.
struct ContactCase {
    std::string name;
    CollisionShape a;
    CollisionShape b;
    WorldPoint offset;
    bool contact;
    WorldPoint normal;  // checked only with contact
    float depth;
};

// Squares at (10.5, 3) are 10.9 apart, within the 14.1 of their bounding circles, so only an edge
// axis can part them. When squares of 10 and 2 share a centre, both axes give 12 and the first one
// wins: the bottom edge is horizontal, so the normal lies along y.
TEST(CollideShapes, ContactCases) {
    const CollisionShape c10 = makeCircleShape(10);
    const CollisionShape c2 = makeCircleShape(2);
    const float s = 0.70710677f;
    // Depth is the reach of both shapes along the normal less the distance: circles 10 + 10 - 15 =
    // 5, square and circle 5 + 2 - 6 = 1. At (6.5, 6.5) both box axes still overlap by 0.5, and
    // only the axis from the corner, 2.12 away against a radius of 2, shows the gap; at (6.3, 6.3)
    // the corner is 1.84 away. The turned square reaches 7.07, so it overlaps at 11 and not at
    // 12.1.
    const std::vector<ContactCase> cases = {
        {"circles overlapping", c10, c10, {15, 0}, true, {1, 0}, 5},
        {"circles overlapping on a diagonal", c10, c10, {-9, -12}, true, {-0.6f, -0.8f}, 5},
        {"circles touching are apart (the test is >=)", c10, c10, {20, 0}, false, {}, 0},
        {"circles far apart", c10, c10, {0, 300}, false, {}, 0},
        {"circles on one centre push along +x", c10, makeCircleShape(4), {0, 0}, true, {1, 0}, 14},
        {"square and circle along x", square(5), c2, {6, 0}, true, {1, 0}, 1},
        {"circle and square: the normal turns round", c2, square(5), {-6, 0}, true, {-1, 0}, 1},
        {"circle off a square's corner", square(5), c2, {6.5f, 6.5f}, false, {}, 0},
        {"circle touching a square's corner",
         square(5),
         c2,
         {6.3f, 6.3f},
         true,
         {s, s},
         2 - 1.3f * std::sqrt(2.0f)},
        {"squares overlapping along y", square(5), square(5), {1, -9}, true, {0, -1}, 1},
        {"squares touching edge to edge", square(5), square(5), {10, 0}, false, {}, 0},
        {"squares apart inside their bounding circles",
         square(5),
         square(5),
         {10.5f, 3},
         false,
         {},
         0},
        {"a square inside a larger one leaves by the near side",
         square(10),
         square(2),
         {3, 0},
         true,
         {1, 0},
         9},
        {"a square on the larger one's centre takes the first axis",
         square(10),
         square(2),
         {0, 0},
         true,
         {0, 1},
         12},
        {"a turned square reaches with its corner",
         square(5),
         square(5, kEighthTurn),
         {11, 0},
         true,
         {1, 0},
         5 + 5 * std::sqrt(2.0f) - 11},
        {"a turned square just short", square(5), square(5, kEighthTurn), {12.1f, 0}, false, {}, 0},
        {"a quarter turn changes nothing for a square",
         square(5),
         square(5, kQuarterTurn),
         {0, 9},
         true,
         {0, 1},
         1},
        {"a zero-length edge is skipped", squareWithRepeatedPoint(5), c2, {6, 0}, true, {1, 0}, 1},
        {"a zero-length edge on the second shape",
         c2,
         squareWithRepeatedPoint(5),
         {0, -6},
         true,
         {0, -1},
         1},
    };
    for (const ContactCase& c : cases) {
        const ContactResult r = collideShapes(c.a, c.b, c.offset);
        ASSERT_EQ(r.contact != 0, c.contact) << c.name;
        if (!c.contact) continue;
        EXPECT_NEAR(r.normal.x, c.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(r.normal.y, c.normal.y, 1e-5f) << c.name;
        EXPECT_NEAR(r.depth, c.depth, 1e-4f) << c.name;
    }
}

TEST(CollideShapes, TheNormalAlwaysPointsFromTheFirstShapeToTheSecond) {
    const CollisionShape hull = placedClassOutline(9, 0.3f);
    const CollisionShape other = placedClassOutline(3, -1.1f);
    // Tries 26 directions, from 0 to 6.25 radians; the outlines have to overlap at distance 40 in
    // each of them for the assertions below to hold.
    for (float angle = 0; angle < 6.28f; angle += 0.25f) {
        const WorldPoint offset{40 * std::cos(angle), 40 * std::sin(angle)};
        const ContactResult ab = collideShapes(hull, other, offset);
        const ContactResult ba = collideShapes(other, hull, {-offset.x, -offset.y});
        ASSERT_TRUE(ab.contact) << angle;
        ASSERT_TRUE(ba.contact) << angle;
        EXPECT_NEAR(std::hypot(ab.normal.x, ab.normal.y), 1, 1e-5f) << angle;
        EXPECT_GT(ab.depth, 0) << angle;
        // Both orders find the same overlap, pushing apart the other way.
        EXPECT_NEAR(ab.depth, ba.depth, 1e-3f) << angle;
        EXPECT_NEAR(ab.normal.x, -ba.normal.x, 1e-5f) << angle;
        EXPECT_NEAR(ab.normal.y, -ba.normal.y, 1e-5f) << angle;
    }
}

// Comparisons with NaN are false, so a routine that only looks for a gap would find none and
// report contact. Infinity is tried too, since infinity times zero gives NaN.
TEST(CollideShapes, OffsetsThatAreNotNumbersTouchNothing) {
    for (WorldPoint p :
         {WorldPoint{kNan, 0}, WorldPoint{0, kNan}, WorldPoint{kInf, 0}, WorldPoint{-kInf, kInf}}) {
        EXPECT_FALSE(collideShapes(square(5), square(5), p).contact);
        EXPECT_FALSE(collideShapes(makeCircleShape(5), makeCircleShape(5), p).contact);
        EXPECT_FALSE(collideShapes(square(5), makeCircleShape(5), p).contact);
    }
}

TEST(ProjectHullOnAxis, SpansOfPolygonsAndCircles) {
    const AxisSpan box = projectHullOnAxis(square(5), {1, 0});
    EXPECT_EQ(box.min, -5);
    EXPECT_EQ(box.max, 5);
    const float s = 0.70710677f;
    // The corner (5, 5) projects to 5s + 5s = 10s, about 7.07, where the side-on span reached 5.
    const AxisSpan diagonal = projectHullOnAxis(square(5), {s, s});
    EXPECT_NEAR(diagonal.min, -10 * s, 1e-5f);
    EXPECT_NEAR(diagonal.max, 10 * s, 1e-5f);
    const AxisSpan circle = projectHullOnAxis(makeCircleShape(7), {0, -1});
    EXPECT_EQ(circle.min, -7);
    EXPECT_EQ(circle.max, 7);
}

struct PointCase {
    std::string name;
    CollisionShape shape;
    WorldPoint point;
    bool inside;
};

TEST(ShapeContainsPoint, PointsInsideOutsideAndOnTheEdge) {
    // Turned by 45 degrees, the square has corners on the axes at 7.07 and sides 5 from the
    // centre, so (6.9, 0) is inside while (4, 4), 5.66 out along a side's normal, is not; unturned
    // it would be the other way round. The edge tolerance admits an excess of 0.000005 but not
    // 0.01.
    const std::vector<PointCase> cases = {
        {"the centre", square(5), {0, 0}, true},
        {"exactly on an edge", square(5), {5, 1}, true},
        {"exactly on a corner", square(5), {-5, -5}, true},
        {"a hair outside an edge is within the tolerance", square(5), {5.000005f, 0}, true},
        {"just outside an edge", square(5), {5.01f, 0}, false},
        {"outside beyond a corner", square(5), {6, 6}, false},
        {"a turned square: inside its corner", square(5, kEighthTurn), {6.9f, 0}, true},
        {"a turned square: outside its side", square(5, kEighthTurn), {4, 4}, false},
        {"circle: on its rim", makeCircleShape(5), {3, 4}, true},
        {"circle: just outside", makeCircleShape(5), {3, 4.01f}, false},
        {"a point that is not a number", square(5), {kNan, 0}, false},
        {"a point that is not a number, circle", makeCircleShape(5), {0, kNan}, false},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(shapeContainsPoint(c.shape, c.point), c.inside) << c.name;
}

TEST(SegmentDistanceSquared, ToTheNearestPointOfTheSegment) {
    EXPECT_FLOAT_EQ(segmentDistanceSquared({0, 3}, {-5, 0}, {5, 0}), 9);
    // The nearest point is the end (5, 0), and 3 squared plus 4 squared is 25. Without the clamp
    // to the segment the result would be 16, measured to the endless line.
    EXPECT_FLOAT_EQ(segmentDistanceSquared({8, 4}, {-5, 0}, {5, 0}), 25);    // past the end
    EXPECT_FLOAT_EQ(segmentDistanceSquared({-9, -3}, {-5, 0}, {5, 0}), 25);  // before the start
    EXPECT_FLOAT_EQ(segmentDistanceSquared({3, 4}, {0, 0}, {0, 0}), 25);     // a point segment
}

TEST(ShapeWithinDistance, InsideNearAnEdgeAndFar) {
    const CollisionShape box = square(5);
    // The nearest edge is 5 away, so only an inside test can answer true at distance 0.
    EXPECT_TRUE(shapeWithinDistance(box, {0, 0}, 0));
    EXPECT_TRUE(shapeWithinDistance(box, {8, 0}, 3));
    EXPECT_FALSE(shapeWithinDistance(box, {8.1f, 0}, 3));
    // Off a corner the distance is to the corner, not to the bounding box.
    EXPECT_FALSE(shapeWithinDistance(box, {7, 7}, 2.5f));
    // From the corner (5, 5) to (7, 7) is 2.83, between the two limits tried; a bounding box grown
    // by 2.5 would reach 7.5 and take the point in.
    EXPECT_TRUE(shapeWithinDistance(box, {7, 7}, 2.9f));
    // A circle counts by its bounding radius.
    EXPECT_TRUE(shapeWithinDistance(makeCircleShape(5), {0, 9}, 4));
    EXPECT_FALSE(shapeWithinDistance(makeCircleShape(5), {0, 9.1f}, 4));
    EXPECT_FALSE(shapeWithinDistance(box, {kNan, 0}, 3));
    EXPECT_FALSE(shapeWithinDistance(makeCircleShape(5), {kNan, kNan}, 3));
}

struct SegmentCase {
    std::string name;
    CollisionShape shape;
    WorldPoint from;
    WorldPoint to;
    float thickness;
    bool touches;
};

TEST(ShapeTouchesSegment, PathsThroughPastAndBesideAShape) {
    // The square's corner has x + y = 10: the path from (1, 8) keeps x + y = 9 and cuts it, the
    // one from (5, 8) keeps 13 and misses. A path wholly inside crosses no edge, so crossing tests
    // alone would not find it. Thickness is set against the gap: 1 beside the square against 1.5,
    // and 0.5 beside the circle against 0.6 and 0.4.
    const std::vector<SegmentCase> cases = {
        {"straight through", square(5), {-20, 0}, {20, 0}, 0, true},
        {"ending inside", square(5), {-20, 1}, {0, 1}, 0, true},
        {"wholly inside", square(5), {-1, -1}, {1, 1}, 0, true},
        {"passing beside", square(5), {-20, 6}, {20, 6}, 0, false},
        {"passing beside within the thickness", square(5), {-20, 6}, {20, 6}, 1.5f, true},
        {"stopping short", square(5), {-20, 0}, {-6, 0}, 0, false},
        {"stopping short within the thickness", square(5), {-20, 0}, {-6, 0}, 1.2f, true},
        {"along an edge's line beyond it", square(5), {6, 5}, {20, 5}, 0, false},
        {"cutting a corner", square(5), {1, 8}, {8, 1}, 0, true},
        {"missing a corner", square(5), {5, 8}, {8, 5}, 0, false},
        {"a circle by its radius", makeCircleShape(5), {-20, 5.5f}, {20, 5.5f}, 0.6f, true},
        {"a circle out of reach", makeCircleShape(5), {-20, 5.5f}, {20, 5.5f}, 0.4f, false},
        {"a path that is not a number", square(5), {kNan, 0}, {20, 0}, 3, false},
    };
    for (const SegmentCase& c : cases)
        EXPECT_EQ(shapeTouchesSegment(c.shape, c.from, c.to, c.thickness), c.touches) << c.name;
}

}  // namespace
}  // namespace halcyra
