/*
 * Answers overlap and distance questions about convex outlines and circles, working in the frame
 * of the first shape. A count of zero means a circle, whose radius is the whole shape. For an
 * outline the radius is the bound behind the cheap early rejections, so it must reach the farthest
 * vertex. Contact runs a separating-axis search over projections, while the distance tests combine
 * the inside test with squared point-to-segment distances.
 */
#include "sim/collision/collision_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halcyra {

namespace {

// Axes and edges shorter than this carry no direction (a repeated outline point).
constexpr float kShortestAxis = 0.00001f;
// Edge tests allow this much on the outside, so a point on an edge is inside.
constexpr float kEdgeTolerance = 0.0001f;
constexpr float kParallelDenominator = 0.000001f;

// A shape record may come from anywhere; its count never reads past its points.
uint32_t pointCount(const CollisionShape& s) {
    return std::min<uint32_t>(s.count, kMaxOutlinePoints);
}

WorldPoint vertex(const CollisionShape& s, uint32_t i) {
    return {s.points[i].x, s.points[i].y};
}

// The last vertex is followed by the first, which closes the outline.
WorldPoint nextVertex(const CollisionShape& s, uint32_t i, uint32_t n) {
    return vertex(s, i + 1 == n ? 0 : i + 1);
}

float dot(WorldPoint a, WorldPoint b) {
    return a.x * b.x + a.y * b.y;
}

float cross(WorldPoint a, WorldPoint b) {
    return a.x * b.y - a.y * b.x;
}

WorldPoint minus(WorldPoint a, WorldPoint b) {
    return {a.x - b.x, a.y - b.y};
}

// The running state of one separating-axis search.
struct AxisSearch {
    const CollisionShape& a;
    const CollisionShape& b;
    WorldPoint offset;
    WorldPoint normal{1, 0};
    float depth = std::numeric_limits<float>::max();

    // Tests the axis along `direction`; false when it separates the shapes.
    bool test(WorldPoint direction) {
        const float length = std::sqrt(dot(direction, direction));
        // A repeated point proves no separation, so the search goes on and the other axes decide.
        if (length < kShortestAxis) return true;
        const WorldPoint n{direction.x / length, direction.y / length};
        const AxisSpan sa = projectHullOnAxis(a, n);
        const AxisSpan sb = projectHullOnAxis(b, n);
        const float shift = dot(n, offset);
        // r and l are the overlaps left if b moves out along n or against it; the smaller is the
        // way out. With a spanning -2 to 2, b -1 to 1 and a shift of 2.5, r is 0.5 and l is 5.5,
        // so the depth is 0.5 along n. Shapes that merely touch give 0 and count as apart.
        const float r = sa.max - (sb.min + shift);
        const float l = (sb.max + shift) - sa.min;
        if (r <= 0 || l <= 0) return false;
        const float m = std::min(l, r);
        if (m < depth) {
            depth = m;
            normal = r <= l ? n : WorldPoint{-n.x, -n.y};
        }
        return true;
    }
};

}  // namespace

// The span is relative to the shape's own position, so a caller comparing two shapes adds the
// shift. The axis must be unit length because a circle's radius is used unscaled.
AxisSpan projectHullOnAxis(const CollisionShape& s, WorldPoint axis) {
    const uint32_t n = pointCount(s);
    if (n == 0) return {-s.radius, s.radius};
    AxisSpan span{dot(vertex(s, 0), axis), dot(vertex(s, 0), axis)};
    for (uint32_t i = 1; i < n; ++i) {
        const float d = dot(vertex(s, i), axis);
        span.min = std::min(span.min, d);
        span.max = std::max(span.max, d);
    }
    return span;
}

ContactResult collideShapes(const CollisionShape& a, const CollisionShape& b, WorldPoint p) {
    ContactResult out;
    const float reach = a.radius + b.radius;
    const float distanceSquared = dot(p, p);
    // Written so that an offset that is not a number is no contact either.
    if (!(distanceSquared < reach * reach)) return out;

    const uint32_t na = pointCount(a);
    const uint32_t nb = pointCount(b);
    if (na == 0 && nb == 0) {
        // Radii 3 and 4 with centres 5 apart give a depth of 2. Coinciding centres have no
        // direction, so the normal falls back to +x.
        const float e = std::sqrt(distanceSquared);
        out.contact = 1;
        out.normal = e > 0.0001f ? WorldPoint{p.x / e, p.y / e} : WorldPoint{1, 0};
        out.depth = reach - e;
        return out;
    }

    AxisSearch search{a, b, p};
    for (uint32_t i = 0; i < na; ++i) {
        const WorldPoint edge = minus(nextVertex(a, i, na), vertex(a, i));
        if (!search.test({-edge.y, edge.x})) return out;
        // A circle has no edges to supply axes, so the lines from the outline's vertices to its
        // centre are tested too; otherwise a circle just off a corner could count as touching.
        if (nb == 0 && !search.test(minus(p, vertex(a, i)))) return out;
    }
    for (uint32_t j = 0; j < nb; ++j) {
        const WorldPoint edge = minus(nextVertex(b, j, nb), vertex(b, j));
        if (!search.test({-edge.y, edge.x})) return out;
        if (na == 0 && !search.test({p.x + b.points[j].x, p.y + b.points[j].y})) return out;
    }
    out.contact = 1;
    out.normal = search.normal;
    out.depth = search.depth;
    return out;
}

bool shapeContainsPoint(const CollisionShape& s, WorldPoint p) {
    const uint32_t n = pointCount(s);
    if (n == 0) return dot(p, p) <= s.radius * s.radius;
    for (uint32_t i = 0; i < n; ++i) {
        const WorldPoint a = vertex(s, i);
        // Inside means no edge gives a negative cross product, which relies on the points winding
        // with the interior on the positive side. The tolerance applies to the cross product, so
        // along an edge 10 long it allows a distance of 0.00001.
        const float side = cross(minus(nextVertex(s, i, n), a), minus(p, a));
        if (!(side >= -kEdgeTolerance)) return false;
    }
    return true;
}

float segmentDistanceSquared(WorldPoint p, WorldPoint a, WorldPoint b) {
    const WorldPoint ab = minus(b, a);
    const WorldPoint ap = minus(p, a);
    // Clamping keeps the nearest point on the segment: for p (13,4) and a segment (0,0) to (10,0),
    // 1.3 becomes 1 and the result is 25. The floor on the divisor makes a zero-length segment act
    // as the point a.
    const float t = std::clamp(dot(ap, ab) / std::max(dot(ab, ab), 0.000001f), 0.0f, 1.0f);
    const WorldPoint d{ap.x - ab.x * t, ap.y - ab.y * t};
    return dot(d, d);
}

bool shapeWithinDistance(const CollisionShape& s, WorldPoint p, float distance) {
    const float reach = distance + s.radius;
    // A negative reach must be refused before squaring, which would turn it positive.
    if (!(reach >= 0) || !(dot(p, p) <= reach * reach)) return false;
    const uint32_t n = pointCount(s);
    if (n == 0 || shapeContainsPoint(s, p)) return true;
    const float limit = distance * distance;
    for (uint32_t i = 0; i < n; ++i)
        if (segmentDistanceSquared(p, vertex(s, i), nextVertex(s, i, n)) <= limit) return true;
    return false;
}

bool shapeTouchesSegment(const CollisionShape& s, WorldPoint from, WorldPoint to, float t) {
    const float reach = s.radius + t;
    if (!(segmentDistanceSquared({0, 0}, from, to) <= reach * reach)) return false;
    const uint32_t n = pointCount(s);
    if (n == 0) return true;
    // Catches a path lying wholly inside, which crosses no edge and may be far from them all.
    if (shapeContainsPoint(s, from) || shapeContainsPoint(s, to)) return true;
    const WorldPoint path = minus(to, from);
    const float limit = t * t;
    for (uint32_t i = 0; i < n; ++i) {
        const WorldPoint p = vertex(s, i);
        const WorldPoint q = nextVertex(s, i, n);
        const WorldPoint edge = minus(q, p);
        // Solves from + path * alongPath = p + edge * alongEdge; near-parallel lines have no
        // stable solution and are left to the distances below.
        const float denominator = cross(path, edge);
        if (std::fabs(denominator) > kParallelDenominator) {
            const WorldPoint fromToP = minus(p, from);
            const float alongPath = cross(fromToP, edge) / denominator;
            const float alongEdge = cross(fromToP, path) / denominator;
            if (alongPath >= 0 && alongPath <= 1 && alongEdge >= 0 && alongEdge <= 1) return true;
        }
        // Two segments that do not cross are closest at an endpoint of one of them, so these four
        // distances are enough.
        if (segmentDistanceSquared(from, p, q) <= limit ||
            segmentDistanceSquared(to, p, q) <= limit ||
            segmentDistanceSquared(p, from, to) <= limit ||
            segmentDistanceSquared(q, from, to) <= limit)
            return true;
    }
    return false;
}

}  // namespace halcyra
