#pragma once
// Contact tests between placed collision shapes (convex outlines of up to 32 points, or
// circles; `CollisionShape` and the outline tables live in rules/hull_shapes.h). Every test takes
// the second shape or the point as an offset from the first shape's position, so callers pass a
// `wrappedDelta` and never a raw difference. Offsets that are not numbers never touch anything.

#include <cstdint>

#include "rules/hull_shapes.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct ContactResult {
    uint8_t contact = 0;
    WorldPoint normal{1, 0};  // unit, from the first shape toward the second
    float depth = 0;          // overlap along the normal
};

struct AxisSpan {
    float min = 0;
    float max = 0;
};

// Separating-axis contact of shape `b` placed at `offset` from shape `a`.
ContactResult collideShapes(const CollisionShape& a, const CollisionShape& b, WorldPoint offset);

// The extent of a shape along a unit axis; a circle spans its radius either way.
AxisSpan projectHullOnAxis(const CollisionShape& shape, WorldPoint axis);

// Whether a point (relative to the shape) lies inside; points on an edge count as inside.
bool shapeContainsPoint(const CollisionShape& shape, WorldPoint point);

// Squared distance from p to the segment a-b.
float segmentDistanceSquared(WorldPoint p, WorldPoint a, WorldPoint b);

// Whether a point (relative to the shape) lies within `distance` of the shape: inside it, or
// that close to an edge. A circle counts by its bounding radius.
bool shapeWithinDistance(const CollisionShape& shape, WorldPoint point, float distance);

// Whether the segment from-to (relative to the shape), thickened by `thickness`, touches it.
bool shapeTouchesSegment(const CollisionShape& shape, WorldPoint from, WorldPoint to,
                         float thickness);

}  // namespace halcyra
