/*
 * Checks the ship-class lookups and the collision shapes made from hull, entity, generic and
 * obstacle outlines. An outline starts as points in its own frame; placing or transforming it
 * turns and scales those points and yields a collision shape with a radius and bounds. A collision
 * shape with no points but a positive radius is a circle, which is how shield bubbles and bodies
 * without an outline come out. The lookups treat numbers outside the class range differently: some
 * read the VIPER row, while others return an empty shape. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"

namespace halcyra {
namespace {

// Twice the signed area of the triangle o, a, b: positive when the path from o through a to b
// turns from +x towards +y, zero when the three lie on a line.
float cross(OutlinePoint o, OutlinePoint a, OutlinePoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex and wound like the VIPER outline (positive shoelace area).
void expectConvexAndWound(const HullShape& s, const std::string& name) {
    // Fewer than three points enclose no area. A failed ASSERT leaves only this helper, so the
    // calling test goes on to its next shape.
    ASSERT_GE(s.count, 3u) << name;
    float area = 0;
    for (uint32_t i = 0; i < s.count; ++i) {
        const OutlinePoint a = s.points[i];
        const OutlinePoint b = s.points[(i + 1) % s.count];
        // The sum is twice the shoelace area; it is not halved because only its sign is tested.
        area += a.x * b.y - b.x * a.y;
        // Adding count before subtracting 1 keeps the unsigned index from wrapping at i = 0. With
        // 20 points that gives 19, where a wrapped 0 - 1 modulo 20 would give 15.
        const OutlinePoint prev = s.points[(i + s.count - 1) % s.count];
        // The sine of the turn at each vertex: never a turn the other way.
        const float lengths =
            std::hypot(a.x - prev.x, a.y - prev.y) * std::hypot(b.x - a.x, b.y - a.y);
        // The small negative tolerance lets points on a straight edge pass despite rounding. Two
        // equal neighbouring points make this 0 / 0, and the resulting NaN fails the comparison.
        EXPECT_GE(cross(prev, a, b) / lengths, -1e-5f) << name << " vertex " << i;
    }
    // An outline squashed onto a line has a sine of 0 at its turns and would pass the check above,
    // but its area is 0.
    EXPECT_GT(area, 0) << name;
}

TEST(ShipClasses, OutOfRangeClassesReadViper) {
    for (int c : {0, 22, 255, -3}) {
        EXPECT_EQ(shipClass(c).name, "VIPER");
        EXPECT_EQ(hullCapacity(c), 91);
        EXPECT_EQ(shipClassFrameMass(c), 200);
        EXPECT_EQ(intrinsicFrameHp(c), 864);
    }
    // The radius does not fall back to VIPER. A class outside 1 to 21 has no placed outline, so
    // what remains is a radius of 0 plus the margin of 8.
    EXPECT_EQ(hullClassRadius(0), 8);
    EXPECT_EQ(hullClassRadius(22), 8);
}

TEST(ShipClasses, HullCapacityOfEveryClass) {
    // The list starts at class 1, hence the c - 1 below.
    const std::vector<int> expected = {91,  218, 124, 98,  123, 189, 162,  180, 101, 89, 89,
                                       133, 148, 369, 686, 833, 748, 1084, 241, 109, 163};
    for (int c = 1; c <= 21; ++c)
        EXPECT_EQ(hullCapacity(c), expected[static_cast<size_t>(c - 1)]) << c;
}

// Classes 14 and 18 have raised limits. The other classes tried, among them 19 right after 18 and
// the invalid class 0, get 60000.
TEST(ShipClasses, ResourceHoldLimits) {
    EXPECT_EQ(resourceHoldLimit(14), 100000u);
    EXPECT_EQ(resourceHoldLimit(18), 250000u);
    EXPECT_EQ(resourceHoldLimit(1), 60000u);
    EXPECT_EQ(resourceHoldLimit(19), 60000u);
    EXPECT_EQ(resourceHoldLimit(0), 60000u);
}

// The nearest step is chosen by ratio, not by difference: 2.0 lies 0.5 from both 1.5 and 2.5, yet
// 2.5 wins because 1.25 is the smaller ratio. Zero and negative scales, which have no logarithm,
// give step 0, and very large ones stop at step 7.
TEST(ShipClasses, NearestScaleStep) {
    EXPECT_EQ(nearestScaleStep(1.0f), 1);
    EXPECT_EQ(nearestScaleStep(0.0f), 0);
    EXPECT_EQ(nearestScaleStep(-5.0f), 0);
    EXPECT_EQ(nearestScaleStep(1000.0f), 7);
    EXPECT_EQ(nearestScaleStep(2.0f), 3);  // ln(2/1.5) > ln(2.5/2)
    EXPECT_EQ(nearestScaleStep(10.0f), 6);
}

TEST(HullShapes, ViperIsTheGivenOutline) {
    const HullShape& viper = hullShape(1);
    ASSERT_EQ(viper.count, 20u);
    EXPECT_EQ(viper.points[0].x, -0.875598f);
    EXPECT_EQ(viper.points[9].x, 0.880383f);
    EXPECT_EQ(viper.points[19].y, 0.301435f);
    // Comparing addresses shows that the fallback returns the VIPER row itself, not an equal copy.
    EXPECT_EQ(&hullShape(0), &hullShape(1));
    EXPECT_EQ(&hullShape(99), &hullShape(1));
}

TEST(HullShapes, EveryOutlineIsConvexAndWoundLikeViper) {
    for (int c = 1; c <= 21; ++c) {
        EXPECT_EQ(hullShape(c).count, kHullOutlinePointCounts[static_cast<size_t>(c)]);
        expectConvexAndWound(hullShape(c), "hull " + std::to_string(c));
    }
    for (int r = 0; r < kEntityShapeRows; ++r) {
        EXPECT_GE(entityShape(r).count, 9u);
        expectConvexAndWound(entityShape(r), "entity " + std::to_string(r));
    }
    for (int r = 0; r < kGenericShapeRows; ++r)
        expectConvexAndWound(genericShape(r), "generic " + std::to_string(r));
    for (int r = 0; r < kObstacleShapeRows; ++r) {
        const HullShape& s = obstacleShape(r);
        EXPECT_TRUE(s.count == 30 || s.count == 32) << r;
        expectConvexAndWound(s, "obstacle " + std::to_string(r));
        // The distance of the farthest vertex from the origin. The bounds below keep obstacle
        // outlines close to unit size, so scaling one by a radius gives a body of about that
        // radius.
        float far = 0;
        for (uint32_t i = 0; i < s.count; ++i)
            far = std::max(far, std::hypot(s.points[i].x, s.points[i].y));
        EXPECT_GE(far, 0.84f) << r;
        EXPECT_LE(far, 1.17f) << r;
    }
}

TEST(HullShapes, PlacedOutlineSpansTheClassLengthAndWidth) {
    for (int c = 1; c <= 21; ++c) {
        // At angle 0 the length lies along x and the width along y, so the bounds can be compared
        // with the class dimensions directly.
        const CollisionShape s = placedClassOutline(c, 0.0f);
        EXPECT_NEAR(s.maxX - s.minX, hullDimensions(c).length, 1e-3f) << c;
        EXPECT_NEAR(s.maxY - s.minY, hullDimensions(c).width, 1e-3f) << c;
        // The class radius is the farthest reach of the placed outline plus a margin of 8. The
        // second argument makes no difference between 0 and 80.
        EXPECT_FLOAT_EQ(hullClassRadius(c, 0), s.radius + 8.0f);
        EXPECT_EQ(hullClassRadius(c, 0), hullClassRadius(c, 80));
    }
    // Unit-frame classes are authored so the picture quad is square; Rz classes at scale 1.
    const SpriteScale rz = hullSpriteScale(12);
    EXPECT_NEAR(rz.x, 1.0f, 1e-4f);
    EXPECT_NEAR(rz.y, 1.0f, 1e-4f);
    // Unlike hullShape, which reads VIPER for class 0, placing an outline for a class outside the
    // range gives an empty shape.
    EXPECT_EQ(placedClassOutline(0, 0).count, 0u);
    EXPECT_EQ(placedClassOutline(22, 0).radius, 0);
}

TEST(HullShapes, TransformRotatesAndScales) {
    HullShape square{};
    square.points[0] = {1, 0};
    square.points[1] = {0, 1};
    square.points[2] = {-1, 0};
    square.points[3] = {0, -1};
    square.count = 4;
    // Scaling comes before the quarter turn: (1, 0) becomes (2, 0) and then (0, 2), and (0, 1)
    // becomes (0, 3) and then (-3, 0). Turning first would send (1, 0) to (0, 3). The radius is
    // the farthest scaled point, here 3.
    const CollisionShape s = transformHullShape(square, 1.5707964f, 2.0f, 3.0f);
    EXPECT_NEAR(s.points[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(s.points[0].y, 2.0f, 1e-6f);
    EXPECT_NEAR(s.points[1].x, -3.0f, 1e-6f);
    EXPECT_EQ(s.radius, 3.0f);
    EXPECT_NEAR(s.minX, -3.0f, 1e-6f);
    EXPECT_NEAR(s.maxY, 2.0f, 1e-6f);
    // With no points the bounds keep the value the minimum search starts from, so minX is 1e9 and
    // not 0. Check the count before using the bounds of such a shape.
    HullShape none{};
    const CollisionShape empty = transformHullShape(none, 0, 1, 1);
    EXPECT_EQ(empty.radius, 0);
    EXPECT_EQ(empty.minX, 1e9f);
}

// Whether every field of the shape past its first `count` points is zero.
bool zeroPast(const CollisionShape& shape, uint32_t count) {
    // The loop runs to the end of the fixed array, so a count of 0 checks the whole of it.
    for (uint32_t i = count; i < shape.points.size(); ++i)
        if (shape.points[i].x != 0 || shape.points[i].y != 0) return false;
    return true;
}

TEST(HullShapes, ClearingAndEveryBuildStartFromZero) {
    CollisionShape dirty = transformHullShape(hullShape(3), 0.7f, 2, 3);
    // The shape must have plenty of points to begin with, or clearing it would prove little.
    ASSERT_GT(dirty.count, 20u);
    clearHullShape(dirty);
    EXPECT_EQ(dirty.count, 0u);
    EXPECT_EQ(dirty.radius, 0);
    EXPECT_EQ(dirty.minX, 0);
    EXPECT_EQ(dirty.maxX, 0);
    EXPECT_EQ(dirty.minY, 0);
    EXPECT_EQ(dirty.maxY, 0);
    EXPECT_TRUE(zeroPast(dirty, 0));

    // Three points leave nearly the whole array as a tail, where anything left unset would show.
    HullShape triangle{};
    triangle.points[0] = {1, 0};
    triangle.points[1] = {-1, 1};
    triangle.points[2] = {-1, -1};
    triangle.count = 3;
    struct Case {
        const char* about;
        CollisionShape shape;
        uint32_t count;
    } const cases[] = {
        {"a circle", makeCircleShape(12), 0},
        {"a three-point outline", transformHullShape(triangle, 1.1f, 4, 4), 3},
        {"a class outside 1-21 has no outline", placedClassOutline(0, 0.3f), 0},
        {"a structure of type 20 is a circle",
         buildHullPolygon(0, 20, 0.5f, false, false, false, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape.count, c.count) << c.about;
        EXPECT_TRUE(zeroPast(c.shape, c.count)) << c.about;
    }
    // The bounds are 0 here, unlike those of a transformed empty outline, so a missing class
    // yields a fully zeroed shape.
    const CollisionShape none = placedClassOutline(22, 0.3f);
    EXPECT_EQ(none.radius, 0);
    EXPECT_EQ(none.maxX, 0);
}

// Types 0 and 200 both read the default of 34. Type 20 has a type radius of 1100, while the circle
// built for its hull polygon has 850, so the two are not interchangeable.
TEST(HullShapes, EntityRadii) {
    EXPECT_EQ(entityRadiusForType(7), 77.4f);
    EXPECT_EQ(entityRadiusForType(0), 34);
    EXPECT_EQ(entityRadiusForType(200), 34);
    EXPECT_FLOAT_EQ(selectionRingScale(13), 78 * 1.12f);
    EXPECT_FLOAT_EQ(selectionRingScale(1), 38 * 1.35f);
    EXPECT_EQ(entityTypeRadius(20, false, false), 1100);
    EXPECT_FLOAT_EQ(entityTypeRadius(9, true, true), 126 * 1.35f);
    EXPECT_EQ(entityTypeRadius(3, true, true), 82);
    EXPECT_EQ(entityTypeRadius(3, false, true), 56);
    EXPECT_EQ(entityTypeRadius(2, false, false), 68);
    EXPECT_EQ(entityTypeRadius(1, false, false), 57);
    EXPECT_EQ(entityTypeRadius(0, false, false), 48);
}

TEST(HullShapes, BodiesWithoutHullClass) {
    const CollisionShape forge = buildHullPolygon(0, 20, 0, false, false, false, -1);
    EXPECT_EQ(forge.count, 0u);
    EXPECT_EQ(forge.radius, 850);
    // An entity outline scaled by r / 0.86: the authored bodies reach 0.86 along x.
    const CollisionShape ship = buildHullPolygon(2, 0, 0, false, false, false, -1);
    EXPECT_EQ(ship.count, entityShape(40).count);
    // The radius here is 48, so the scale is 48 / 0.86, about 55.8, and the outline's reach of
    // 0.86 along x comes back to 48.
    EXPECT_NEAR(ship.maxX, 48.0f, 0.01f);
    // Size class 6 or type 21 fall back to the generic rows.
    const CollisionShape plain = buildHullPolygon(6, 0, 0, false, false, false, -1);
    EXPECT_EQ(plain.count, genericShape(0).count);
    const CollisionShape elite = buildHullPolygon(0, 21, 0, false, false, true, -1);
    EXPECT_EQ(elite.count, genericShape(1).count);
    const CollisionShape variant = buildHullPolygon(7, 0, 0, false, false, false, 3);
    // A variant picks generic row 2 + variant, so 3 reads row 5. It is capped at 7, so 40 reads
    // row 9, the same as variant 7 would.
    EXPECT_EQ(variant.count, genericShape(5).count);
    const CollisionShape capped = buildHullPolygon(7, 0, 0, false, false, false, 40);
    EXPECT_EQ(capped.count, genericShape(9).count);
}

TEST(HullShapes, DescriptorsAndShieldBubbles) {
    // A shielded ship collides as a circle of its class radius; once the shield value reaches 0
    // the same descriptor gives the class outline.
    HullDescriptor pilot;
    pilot.hullClass = 5;
    pilot.shieldValue = 10;
    EXPECT_EQ(entityHullRadius(pilot), hullClassRadius(5));
    const CollisionShape bubble = entityHullPolygon(pilot);
    EXPECT_EQ(bubble.count, 0u);
    EXPECT_EQ(bubble.radius, hullClassRadius(5));
    pilot.shieldValue = 0;
    EXPECT_EQ(entityHullPolygon(pilot).count, hullShape(5).count);

    HullDescriptor turret;
    turret.entityType = 6;
    turret.shieldValue = 5;  // structures keep their outline while shielded
    EXPECT_EQ(entityHullPolygon(turret).count, entityShape(6).count);
    HullDescriptor drone;
    drone.entityType = 4;
    drone.variant = 200;  // above 7 counts as none
    const float r = entityHullRadius(drone);
    // The bound is the half-diagonal of a square with half-side 48, about 67.9, so the radius must
    // reach at least to its corners.
    EXPECT_GE(r, 1.414214f * 48.0f);

    // The last argument plays the part of the shield value: 1 gives the circle, 0 the outline.
    EXPECT_EQ(ownShipCollisionShape(3, 0, 1).radius, hullClassRadius(3));
    EXPECT_EQ(ownShipCollisionShape(3, 0, 0).count, hullShape(3).count);
    EXPECT_EQ(buildEntityHullShape(0, 0, 0).count, 0u);
    EXPECT_EQ(buildEntityHullShape(0, 0, 0).radius, 0);
    EXPECT_EQ(makeCircleShape(5).minY, -5);
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

// A class with an outline uses it. For class 0 the radius passed in becomes the radius of a
// circle, so a caller still gets a body to collide with.
TEST(HullShapes, ClassCollisionShapeFallsBackToACircle) {
    EXPECT_EQ(classCollisionShape(4, 0.5f, 30).count, hullShape(4).count);
    const CollisionShape circle = classCollisionShape(0, 0.5f, 30);
    EXPECT_EQ(circle.count, 0u);
    EXPECT_EQ(circle.radius, 30);
}

}  // namespace
}  // namespace halcyra
