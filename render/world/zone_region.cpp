/*
 * Finds the point of a triangle nearest to a given point, first by comparing the signs of three
 * cross products, then, for a point outside, by projecting it on each edge.
 */
#include "render/world/zone_region.h"

#include <algorithm>
#include <cmath>

namespace halcyra {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

Vec2 projectOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // Coinciding ends would divide by zero below; the negated test also catches a NaN length.
    if (!(length2 > 0.0f)) return a;
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f);
    return {a.x + t * dx, a.y + t * dy};
}

float distance2(Vec2 a, Vec2 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

Vec2 closestPointOnTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    if (std::fabs(cross(a, c, b)) > 1e-5f) {
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        const bool anyNegative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
        const bool anyPositive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
        // Either winding works: inside, the signs agree, and a zero, for a point on an edge's
        // line, counts for neither side.
        if (!(anyNegative && anyPositive)) return p;
    }
    const Vec2 onAb = projectOnSegment(p, a, b);
    const Vec2 onBc = projectOnSegment(p, b, c);
    const Vec2 onCa = projectOnSegment(p, c, a);
    Vec2 best = onAb;
    if (distance2(p, onBc) < distance2(p, best)) best = onBc;
    if (distance2(p, onCa) < distance2(p, best)) best = onCa;
    return best;
}

}  // namespace halcyra
