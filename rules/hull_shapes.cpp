/*
 * Picks an outline row or a plain circle for a body, then scales, turns and measures it as a
 * collision shape. The route for ship classes sizes the outline from the class dimensions; the
 * route for other zone bodies sizes it from the entity type and the flags. Outlines on both routes
 * are placed by transformHullShape, and an active shield can swap the outline for a circle drawn
 * from the matching radius function. The functions keep no state between calls, and the outline
 * tables are checked at compile time.
 */
#include "rules/hull_shapes.h"

#include <algorithm>
#include <cmath>

#include "rules/hull_outline_data.h"
#include "rules/obstacle_outline_data.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

// Holds a table to the header's promise of zeroed spare points and to counts that fit the array;
// minCount is the smallest count accepted for that table.
template <size_t N>
constexpr bool outlinesWellFormed(const std::array<HullShape, N>& table, uint32_t minCount) {
    for (const HullShape& s : table) {
        if (s.count < minCount || s.count > kMaxOutlinePoints) return false;
        for (uint32_t i = s.count; i < kMaxOutlinePoints; ++i)
            if (s.points[i].x != 0 || s.points[i].y != 0) return false;
    }
    return true;
}

constexpr bool hullCountsMatch() {
    for (size_t c = 0; c < kHullShapeData.size(); ++c)
        if (kHullShapeData[c].count != kHullOutlinePointCounts[c]) return false;
    return true;
}

static_assert(kHullShapeData.size() == 22);
static_assert(kEntityShapeData.size() == kEntityShapeRows);
static_assert(kGenericShapeData.size() == kGenericShapeRows);
static_assert(kObstacleShapeData.size() == kObstacleShapeRows);
static_assert(hullCountsMatch());
static_assert(outlinesWellFormed(kEntityShapeData, 9));
static_assert(outlinesWellFormed(kGenericShapeData, 3));
static_assert(outlinesWellFormed(kObstacleShapeData, 30));

}  // namespace

const HullShape& hullShape(int hullClass) {
    return kHullShapeData[clampHullClass(hullClass)];
}

const HullShape& entityShape(int row) {
    return kEntityShapeData[static_cast<size_t>(std::clamp(row, 0, kEntityShapeRows - 1))];
}

const HullShape& genericShape(int row) {
    return kGenericShapeData[static_cast<size_t>(std::clamp(row, 0, kGenericShapeRows - 1))];
}

const HullShape& obstacleShape(int row) {
    return kObstacleShapeData[static_cast<size_t>(std::clamp(row, 0, kObstacleShapeRows - 1))];
}

void clearHullShape(CollisionShape& shape) {
    shape = CollisionShape{};
}

CollisionShape transformHullShape(const HullShape& outline, float angle, float scaleX,
                                  float scaleY) {
    CollisionShape out;
    clearHullShape(out);
    const uint32_t count = std::min<uint32_t>(outline.count, kMaxOutlinePoints);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The inverted seeds let the first vertex set all four bounds, so the outline needs at least
    // one point.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    float radius = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = outline.points[i].x * scaleX;
        const float y = outline.points[i].y * scaleY;
        // Measured before the turn, since rotation keeps lengths: the radius is the same at every
        // angle, which lets the radius functions pass angle 0.
        radius = std::max(radius, std::sqrt(x * x + y * y));
        const float rx = x * c - y * s;
        const float ry = x * s + y * c;
        out.points[i] = {rx, ry};
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    out.count = count;
    out.radius = radius;
    out.minX = minX;
    out.maxX = maxX;
    out.minY = minY;
    out.maxY = maxY;
    return out;
}

CollisionShape makeCircleShape(float radius) {
    CollisionShape out;
    clearHullShape(out);
    out.radius = radius;
    out.minX = -radius;
    out.maxX = radius;
    out.minY = -radius;
    out.maxY = radius;
    return out;
}

SpriteScale hullSpriteScale(int hullClass) {
    const int c = clampHullClass(hullClass);
    // Unit scale and angle 0 give the outline's raw extents, which are the divisors below. An
    // outline 2 units long on a class of length 50 gets an x scale of 25.
    const CollisionShape unit = transformHullShape(hullShape(c), 0.0f, 1.0f, 1.0f);
    const HullDimensions& d = hullDimensions(c);
    return {d.length / (unit.maxX - unit.minX), d.width / (unit.maxY - unit.minY)};
}

CollisionShape placedClassOutline(int hullClass, float angle) {
    // Tested first because hullShape would answer a class outside 1-21 with the VIPER outline.
    if (!isRealHullClass(hullClass)) {
        CollisionShape empty;
        clearHullShape(empty);
        return empty;
    }
    const SpriteScale scale = hullSpriteScale(hullClass);
    return transformHullShape(hullShape(hullClass), angle, scale.x, scale.y);
}

CollisionShape classCollisionShape(int hullClass, float angle, float radius) {
    if (!isRealHullClass(hullClass)) return makeCircleShape(radius);
    return placedClassOutline(hullClass, angle);
}

float hullClassRadius(int hullClass, int /*designIndex*/) {
    if (!isRealHullClass(hullClass)) return 8.0f;
    return placedClassOutline(hullClass, 0.0f).radius + 8.0f;
}

float entityRadiusForType(int t) {
    switch (t) {
        case 1:
            return 38;
        case 2:
            return 48;
        case 6:
            return 52;
        case 7:
            return 77.4f;
        case 8:
            return 99;
        case 9:
            return 126;
        case 10:
            return 35;
        case 11:
            return 43;
        case 12:
            return 54;
        case 13:
            return 78;
        case 14:
            return 88;
        case 15:
            return 105;
        case 16:
            return 76;
        case 17:
            return 108;
        case 18:
            return 122;
        case 19:
            return 180;
        case 20:
            return 850;
        default:
            return 34;
    }
}

// The result is a radius, not a factor: type 1 gives 38 x 1.35 = 51.3 and type 6 gives 52 x 1.12 =
// 58.24.
float selectionRingScale(int t) {
    const bool structure = t == 6 || (t >= 13 && t <= 20);
    return entityRadiusForType(t) * (structure ? 1.12f : 1.35f);
}

// The order of the tests decides: types 7 to 20 ignore both flags, and large beats rigid when both
// are set.
float entityTypeRadius(int t, bool large, bool rigid) {
    if (t == 20) return 1100.0f;
    if (t >= 7 && t <= 19) return selectionRingScale(t);
    if (large) return 82.0f;
    if (rigid) return 56.0f;
    if (t == 2) return 68.0f;
    if (t == 1) return 57.0f;
    return 48.0f;
}

CollisionShape buildHullPolygon(int sizeClass, int t, float angle, bool large, bool rigid,
                                bool elite, int variant) {
    if (t == 20) return makeCircleShape(850.0f);
    if (sizeClass >= 0 && sizeClass < 6 && t >= 0 && t < 20) {
        // Each size class owns 20 consecutive rows, so type 7 in size class 2 reads row 47 and the
        // highest pair, 19 and 5, reads row 119.
        const float r = entityTypeRadius(t, large, rigid) / 0.86f;
        return transformHullShape(entityShape(t + 20 * sizeClass), angle, r, r);
    }
    // A negative variant picks row 0 or 1 by elite; the others start at row 2 and stop at row 9.
    // Elite still sets the scale when a variant picks the row.
    const int row = variant < 0 ? (elite ? 1 : 0) : std::min(variant, 7) + 2;
    if (elite) return transformHullShape(genericShape(row), angle, 61.0f / 0.86f, 48.0f / 0.86f);
    return transformHullShape(genericShape(row), angle, 45.6f / 0.86f, 33.6f / 0.86f);
}

namespace {
// Brings 8 to 255, the default included, to the -1 that buildHullPolygon reads as no variant.
int descriptorVariant(const HullDescriptor& d) {
    return d.variant > 7 ? -1 : d.variant;
}
}  // namespace

float entityHullRadius(const HullDescriptor& d) {
    if (isRealHullClass(d.hullClass)) return hullClassRadius(d.hullClass);
    const bool rigid = (d.flags & 0x80) != 0;
    const bool large = (d.flags & 0x40) != 0;
    const bool elite = (d.flags & 0x08) != 0;
    const CollisionShape shape = buildHullPolygon(d.sizeClass, d.entityType, 0.0f, large, rigid,
                                                  elite, descriptorVariant(d));
    // Keeps the circle at least 2 units outside the outline's farthest point. For type 20 the
    // first term wins: 1.414214 x 1100 is about 1555.6, against 850 + 2.
    return std::max(1.414214f * entityTypeRadius(d.entityType, large, rigid), shape.radius + 2.0f);
}

CollisionShape entityHullPolygon(const HullDescriptor& d) {
    const bool rigid = (d.flags & 0x80) != 0;
    const bool structure = d.entityType == 6 || (d.entityType >= 13 && d.entityType <= 20);
    // The shield test comes before the class test, so a shielded ship class also gets a circle,
    // and its heading then has no effect.
    if (d.shieldValue > 0 && !rigid && !structure) return makeCircleShape(entityHullRadius(d));
    if (isRealHullClass(d.hullClass)) return placedClassOutline(d.hullClass, d.heading);
    return buildHullPolygon(d.sizeClass, d.entityType, d.heading, (d.flags & 0x40) != 0, rigid,
                            (d.flags & 0x08) != 0, descriptorVariant(d));
}

CollisionShape buildEntityHullShape(float heading, float shieldValue, int hullClass) {
    // A class outside 1-21 gives a circle of radius 8 here and the empty shape below.
    if (shieldValue > 0) return makeCircleShape(hullClassRadius(hullClass));
    return placedClassOutline(hullClass, heading);
}

CollisionShape ownShipCollisionShape(int hullClass, float heading, float shieldValue) {
    return buildEntityHullShape(heading, shieldValue, hullClass);
}

}  // namespace halcyra
