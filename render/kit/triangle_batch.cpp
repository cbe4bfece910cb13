#include "render/kit/triangle_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu/gpu_device.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;
// The shape code of a thick line (no polygon has one corner).
constexpr float kLineShape = 1.0f;

// What the pixel shader needs of a disc or ring.
struct Shape {
    Vec2 centre;
    float radius;
    float thickness;
    float segments;  // signed as in ShapeVertex
    float neighbours;
};

GeometryVertex deviceVertex(const TriangleTarget& target, Vec2 p, const Color& c) {
    return {
        p.x / target.width * 2.0f - 1.0f, 1.0f - p.y / target.height * 2.0f, c.r, c.g, c.b, c.a};
}

void append(const TriangleTarget& target, Vec2 p, const Color& c) {
    GeometryBatch& batch = *target.batch;
    batch.vertices.push_back(deviceVertex(target, p, c));
    if (!batch.shapes.empty()) batch.shapes.push_back(ShapeVertex{});
}

// A plain triangle's three vertices go in at once: the batch grows by tens of thousands of them a
// busy frame.
void appendTriangle(const TriangleTarget& target, Vec2 p0, const Color& c0, Vec2 p1,
                    const Color& c1, Vec2 p2, const Color& c2) {
    GeometryBatch& batch = *target.batch;
    const GeometryVertex v[3] = {deviceVertex(target, p0, c0), deviceVertex(target, p1, c1),
                                 deviceVertex(target, p2, c2)};
    batch.vertices.insert(batch.vertices.end(), v, v + 3);
    if (!batch.shapes.empty()) {
        constexpr ShapeVertex kPlain[3] = {};
        batch.shapes.insert(batch.shapes.end(), kPlain, kPlain + 3);
    }
}

// A shape's vertex with the offset its pixel shader measures from: from the shape's centre for a
// disc or ring, in the line's own axes (along it, across it) for a thick line.
void appendShapeVertex(const TriangleTarget& target, Vec2 p, const Color& c, const Shape& s,
                       Vec2 offset) {
    GeometryBatch& batch = *target.batch;
    // The batch's first shape: the plain vertices before it get their empty entries.
    if (batch.shapes.size() < batch.vertices.size()) batch.shapes.resize(batch.vertices.size());
    batch.vertices.push_back(deviceVertex(target, p, c));
    batch.shapes.push_back(
        ShapeVertex{offset.x, offset.y, s.radius, s.thickness, s.segments, s.neighbours});
}

void appendShapeVertex(const TriangleTarget& target, Vec2 p, const Color& c, const Shape& s) {
    appendShapeVertex(target, p, c, s, {p.x - s.centre.x, p.y - s.centre.y});
}

// Shapes whose pixels lie within this distance of their centre are drawn from covering triangles;
// larger ones keep their polygon's triangles, which then waste fewer pixels of the shader.
constexpr float kCoverReach = 96.0f;
// Below this reach one triangle covers the shape; above it a square wastes fewer pixels.
constexpr float kTriangleCoverReach = 16.0f;

// Covers every pixel within `reach` of the shape's centre, with a pixel of margin so that rounding
// never trims the polygon's edge.
void appendCover(const TriangleTarget& target, float reach, const Color& c, const Shape& s) {
    const float r = reach + 1.0f;
    const Vec2 o = s.centre;
    if (reach <= kTriangleCoverReach) {
        // An equilateral triangle whose inscribed circle has radius r.
        constexpr float kHalfRoot3 = 0.8660254f;
        appendShapeVertex(target, {o.x, o.y - 2.0f * r}, c, s);
        appendShapeVertex(target, {o.x + 2.0f * r * kHalfRoot3, o.y + r}, c, s);
        appendShapeVertex(target, {o.x - 2.0f * r * kHalfRoot3, o.y + r}, c, s);
        return;
    }
    const Vec2 a{o.x - r, o.y - r}, b{o.x + r, o.y - r}, d{o.x + r, o.y + r}, e{o.x - r, o.y + r};
    appendShapeVertex(target, a, c, s);
    appendShapeVertex(target, b, c, s);
    appendShapeVertex(target, d, c, s);
    appendShapeVertex(target, a, c, s);
    appendShapeVertex(target, d, c, s);
    appendShapeVertex(target, e, c, s);
}

Vec2 add(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 sub(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 scale(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

float segmentAngle(int k, int n) {
    return static_cast<float>(k) * 2.0f * kPi / static_cast<float>(n);
}

Vec2 onCircle(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace

const char* const kGeometryVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 offset;
layout(location = 3) in vec4 shape;
out vec4 vColor;
out vec2 vOffset;
flat out vec4 vShape;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    vColor = color;
    vOffset = offset;
    vShape = shape;
}
)";

// A pixel of a thick line is kept when the line's rectangle holds it (its offset is in the line's
// own axes). A pixel of a disc is kept when it lies inside the triangle of the segment whose wedge
// holds it;
// a pixel of a ring is blended once for every segment rectangle that holds it, as the segments'
// own triangles would have blended it, looking only at the segments whose rectangles can reach
// that wedge.
const char* const kGeometryPixelShader = R"(#version 330 core
in vec4 vColor;
in vec2 vOffset;
flat in vec4 vShape;
out vec4 outColor;
const float kTau = 6.2831855;
void main() {
    float n = abs(vShape.z);
    if (n == 0.0) {
        outColor = vColor;
        return;
    }
    if (vShape.z == 1.0) {
        // Within a thousandth of a pixel of an edge counts as on it; such a pixel is kept only by
        // the edge that owns it (bit 0: the end ahead along the line, bit 1: the side to its
        // left in the line's axes, else the opposite one).
        const float kOn = 0.001;
        float along = abs(vOffset.x) - vShape.x;
        float across = abs(vOffset.y) - 0.5 * vShape.y;
        if (along > kOn || across > kOn) discard;
        int owners = int(vShape.w);
        if (along > -kOn && ((vOffset.x > 0.0) != ((owners & 1) != 0))) discard;
        if (across > -kOn && ((vOffset.y > 0.0) != ((owners & 2) != 0))) discard;
        outColor = vColor;
        return;
    }
    if (vShape.z < -1048575.5) {
        // An ellipse's chords differ in length and direction, so each candidate is measured from
        // its own two corners; the pixel's wedge is found in the circle the ellipse stretches.
        float code = -vShape.z - 1048576.0;
        float chords = floor(code / 1024.0);
        float reach = code - 1024.0 * chords;
        float turnStep = kTau / chords;
        vec2 axes = vec2(vShape.x, vShape.w);
        float around = atan(vOffset.y * axes.x, vOffset.x * axes.y);
        if (around < 0.0) around += kTau;
        float own = min(floor(around / turnStep), chords - 1.0);
        float tries = min(2.0 * reach + 1.0, chords);
        float start = tries >= chords ? 0.0 : own - reach;
        vec2 unit = vec2(cos(start * turnStep), sin(start * turnStep));
        vec2 rotate = vec2(cos(turnStep), sin(turnStep));
        vec2 from = axes * unit;
        float halfThickness = 0.5 * vShape.y;
        float blended = 0.0;
        for (int i = 0; i < int(tries); ++i) {
            unit = vec2(unit.x * rotate.x - unit.y * rotate.y,
                        unit.x * rotate.y + unit.y * rotate.x);
            vec2 to = axes * unit;
            vec2 chord = to - from;
            float length = sqrt(dot(chord, chord));
            if (length > 0.001) {
                vec2 along = chord / length;
                vec2 q = vOffset - 0.5 * (from + to);
                if (abs(dot(q, along)) <= 0.5 * length &&
                    abs(q.y * along.x - q.x * along.y) <= halfThickness)
                    blended = blended + vColor.a * (1.0 - blended);
            }
            from = to;
        }
        if (blended == 0.0) discard;
        outColor = vec4(vColor.rgb, blended);
        return;
    }
    float step = kTau / n;
    float angle = atan(vOffset.y, vOffset.x);
    if (angle < 0.0) angle += kTau;
    float wedge = min(floor(angle / step), n - 1.0);
    float apothem = vShape.x * cos(0.5 * step);
    if (vShape.z > 0.0) {
        float a = (wedge + 0.5) * step;
        float along = dot(vOffset, vec2(cos(a), sin(a)));
        if (vShape.w < 0.0) {
            // A feathered polygon: its alpha ramps up from the inner corner radius and down to
            // the outer one, linearly along the wedge's axis, as its bands' triangles blend it.
            float corner = along / cos(0.5 * step);
            if (corner > vShape.x || corner < vShape.y) discard;
            float k = clamp(min(corner - vShape.y, vShape.x - corner) / -vShape.w, 0.0, 1.0);
            outColor = vec4(vColor.rgb, vColor.a * k);
            return;
        }
        if (along > apothem) discard;
        outColor = vColor;
        return;
    }
    float halfChord = vShape.x * sin(0.5 * step);
    float halfWidth = 0.5 * vShape.y;
    float count = min(2.0 * vShape.w + 1.0, n);
    float first = count >= n ? 0.0 : wedge - vShape.w;
    float a = (first + 0.5) * step;
    vec2 axis = vec2(cos(a), sin(a));
    vec2 turn = vec2(cos(step), sin(step));
    // The opacity of the same colour blended once per covering segment; one segment gives the
    // colour's own alpha exactly.
    float alpha = 0.0;
    for (int i = 0; i < int(count); ++i) {
        float along = axis.x * vOffset.y - axis.y * vOffset.x;
        float across = dot(vOffset, axis) - apothem;
        if (abs(along) <= halfChord && abs(across) <= halfWidth)
            alpha = alpha + vColor.a * (1.0 - alpha);
        axis = vec2(axis.x * turn.x - axis.y * turn.y, axis.x * turn.y + axis.y * turn.x);
    }
    if (alpha == 0.0) discard;
    outColor = vec4(vColor.rgb, alpha);
}
)";

bool boxOffTarget(const TriangleTarget& target, Vec2 a, Vec2 b, float reach) {
    return std::max(a.x, b.x) + reach < 0.0f || std::max(a.y, b.y) + reach < 0.0f ||
           std::min(a.x, b.x) - reach > target.width || std::min(a.y, b.y) - reach > target.height;
}

Vec2 normalize2(Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0.001f) return {0.0f, 0.0f};
    return {v.x / length, v.y / length};
}

void drawTriangle(const TriangleTarget& target, Vec2 p0, Vec2 p1, Vec2 p2, const Color& color) {
    appendTriangle(target, p0, color, p1, color, p2, color);
}

void drawShadedTriangle(const TriangleTarget& target, Vec2 p0, const Color& c0, Vec2 p1,
                        const Color& c1, Vec2 p2, const Color& c2) {
    appendTriangle(target, p0, c0, p1, c1, p2, c2);
}

void drawFilledRect(const TriangleTarget& target, Vec2 p, float width, float height,
                    const Color& color) {
    drawTriangle(target, p, {p.x + width, p.y}, {p.x + width, p.y + height}, color);
    drawTriangle(target, p, {p.x + width, p.y + height}, {p.x, p.y + height}, color);
}

void drawThickLine(const TriangleTarget& target, Vec2 a, Vec2 b, float thickness,
                   const Color& color) {
    const Vec2 d = sub(b, a);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Too short to have a direction, or without width: the rectangle covers no pixel.
    if (!(length > 0.001f) || !(std::fabs(thickness) > 0.0f) || !std::isfinite(thickness)) return;
    const Vec2 u = scale(d, 1.0f / length);
    const Vec2 n{-u.y, u.x};
    // One triangle instead of the rectangle's two: its right angle sits a pixel outside the
    // rectangle's corner at a, its legs run along the rectangle's sides twice their length, so
    // its long side passes outside the opposite corner. The pixel shader keeps the pixels whose
    // centres the rectangle holds, as its two triangles would have.
    const float half = length * 0.5f;
    const float width = std::fabs(thickness);
    // Which of the rectangle's opposite edges keeps the pixel centres that lie exactly on it, as
    // the rasteriser's rule gives it for its two triangles: an edge facing left owns them, and of
    // an upright pair, the edge facing down (up in the device's coordinates).
    const auto ownsEdge = [](Vec2 outward) {
        return outward.x < 0.0f || (outward.x == 0.0f && outward.y > 0.0f);
    };
    const float edges = (ownsEdge(u) ? 1.0f : 0.0f) + (ownsEdge(n) ? 2.0f : 0.0f);
    const Shape s{add(a, scale(d, 0.5f)), half, width, kLineShape, edges};
    const float along0 = -half - 1.0f, across0 = -width * 0.5f - 1.0f;
    const float alongReach = 2.0f * length + 4.0f, acrossReach = 2.0f * width + 4.0f;
    const Vec2 corner = add(s.centre, add(scale(u, along0), scale(n, across0)));
    appendShapeVertex(target, corner, color, s, {along0, across0});
    appendShapeVertex(target, add(corner, scale(u, alongReach)), color, s,
                      {along0 + alongReach, across0});
    appendShapeVertex(target, add(corner, scale(n, acrossReach)), color, s,
                      {along0, across0 + acrossReach});
}

void drawFilledDiscTriangles(const TriangleTarget& target, Vec2 centre, float radius,
                             const Color& color, int segments) {
    for (int i = 0; i < segments; ++i) {
        drawTriangle(target, centre, onCircle(centre, radius, segmentAngle(i, segments)),
                     onCircle(centre, radius, segmentAngle(i + 1, segments)), color);
    }
}

void drawRingSegments(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
                      const Color& color, int segments) {
    for (int i = 0; i < segments; ++i) {
        drawThickLine(target, onCircle(centre, radius, segmentAngle(i, segments)),
                      onCircle(centre, radius, segmentAngle(i + 1, segments)), thickness, color);
    }
}

void drawFilledDisc(const TriangleTarget& target, Vec2 centre, float radius, const Color& color,
                    int segments) {
    // Fewer than three segments, a negative radius (a polygon turned half round) and huge discs
    // keep their triangles.
    if (segments < 3 || !(radius > 0.0f) || radius > kCoverReach) {
        drawFilledDiscTriangles(target, centre, radius, color, segments);
        return;
    }
    appendCover(target, radius, color,
                Shape{centre, radius, 0.0f, static_cast<float>(segments), 0.0f});
}

void drawRing(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
              const Color& color, int segments) {
    if (segments < 3 || !(radius > 0.0f)) {
        drawRingSegments(target, centre, radius, thickness, color, segments);
        return;
    }
    const float half = kPi / static_cast<float>(segments);
    const float halfChord = radius * std::sin(half);
    const float apothem = radius * std::cos(half);
    const float halfWidth = std::fabs(thickness) / 2.0f;
    // Segments too short to have a direction, or without width, draw nothing.
    if (2.0f * halfChord <= 0.001f || halfWidth == 0.0f) return;
    const float reach = std::hypot(apothem + halfWidth, halfChord);
    if (!(reach <= kCoverReach)) {
        drawRingSegments(target, centre, radius, thickness, color, segments);
        return;
    }
    // A segment's rectangle spreads at most this angle either side of its own wedge's axis; the
    // shader looks that many wedges either way (all of them when the ring reaches its centre).
    float neighbours = static_cast<float>(segments);
    const float inner = apothem - halfWidth;
    if (inner > 0.0f) {
        const float spread = std::atan(halfChord / inner);
        neighbours = std::max(1.0f, std::ceil(spread / (2.0f * half) - 0.5f + 0.001f));
    }
    appendCover(
        target, reach, color,
        Shape{centre, radius, std::fabs(thickness), -static_cast<float>(segments), neighbours});
}

namespace {

// Where a feathered ring's alpha changes along each of its segments' axes, and how many segments
// it has. Each segment's bands are trapezoids between consecutive profile distances whose alpha
// runs linearly from one distance to the next.
struct RingProfile {
    struct Point {
        float distance;
        float alpha;
    };
    Point points[4];
    int count = 0;
    int segments = 0;
};

RingProfile ringProfile(float radius, float thickness, float feather) {
    RingProfile p;
    const float outer = radius + std::max(thickness, 0.0f) / 2.0f;
    const float inner = std::max(radius - thickness / 2.0f, 0.0f);
    const float f = std::max(feather, 0.01f);
    const float m = f / 2.0f;
    p.segments = std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(outer / 0.2f))), 32, 256);
    if (thickness <= 0.0f || m >= inner) {
        p.points[p.count++] = {0.0f, 1.0f};
        p.points[p.count++] = {std::max(outer - m, 0.0f), 1.0f};
        p.points[p.count++] = {outer + m, 0.0f};
    } else {
        const float h = std::min(thickness, f) / 2.0f;
        p.points[p.count++] = {inner - h, 0.0f};
        p.points[p.count++] = {inner + h, 1.0f};
        p.points[p.count++] = {outer - h, 1.0f};
        p.points[p.count++] = {outer + h, 0.0f};
    }
    return p;
}

// The covering strip's polygon: its corners stand about two pixels off a circle of this radius.
int coverCorners(float radius) {
    return std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(radius / 4.0f))), 8,
                      kFeatheredRingCoverCorners);
}

}  // namespace

void tessellateRingTriangles(const TriangleTarget& target, Vec2 centre, float radius,
                             float thickness, const Color& color, float feather) {
    if (radius <= 0.0f || color.a <= 0.0f) return;
    const RingProfile profile = ringProfile(radius, thickness, feather);
    const int segments = profile.segments;
    for (int i = 0; i < segments; ++i) {
        const float a0 = segmentAngle(i, segments);
        const float a1 = segmentAngle(i + 1, segments);
        for (int p = 0; p + 1 < profile.count; ++p) {
            const RingProfile::Point& near = profile.points[p];
            const RingProfile::Point& far = profile.points[p + 1];
            if (!(near.distance < far.distance)) continue;
            const Color cNear{color.r, color.g, color.b, color.a * near.alpha};
            const Color cFar{color.r, color.g, color.b, color.a * far.alpha};
            append(target, onCircle(centre, near.distance, a0), cNear);
            append(target, onCircle(centre, far.distance, a0), cFar);
            append(target, onCircle(centre, far.distance, a1), cFar);
            if (near.distance > 0.0f) {
                append(target, onCircle(centre, near.distance, a0), cNear);
                append(target, onCircle(centre, far.distance, a1), cFar);
                append(target, onCircle(centre, near.distance, a1), cNear);
            }
        }
    }
}

void tessellateRing(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
                    const Color& color, float feather) {
    if (radius <= 0.0f || color.a <= 0.0f) return;
    const RingProfile profile = ringProfile(radius, thickness, feather);
    // Within each segment the bands' alpha depends only on the distance along the segment's axis:
    // it rises over `ramp` pixels from `start` and falls over as many to `end`. A soft disc
    // starts a ramp's width before its centre, so that it is opaque there.
    const float end = profile.points[profile.count - 1].distance;
    const float ramp = end - profile.points[profile.count - 2].distance;
    const float start = profile.count == 4 ? profile.points[0].distance : -ramp;
    const float reach = end + 1.0f;
    if (boxOffTarget(target, centre, centre, reach)) return;
    const Shape s{centre, end, start, static_cast<float>(profile.segments), -ramp};
    if (reach <= kTriangleCoverReach) {
        appendCover(target, end, color, s);
        return;
    }
    // A strip of trapezoids between two polygons: the outer one around the circle that holds
    // the ring, the inner one inside its hole (or a fan from the centre when the hole is too
    // small for one). Trapezoids wholly off the target are left out.
    const int corners = coverCorners(reach);
    const float outerCorner = reach / std::cos(kPi / static_cast<float>(corners));
    const float hole = start * std::cos(kPi / static_cast<float>(profile.segments)) - 1.0f;
    const float innerCorner = std::max(hole, 0.0f);
    Vec2 outer0 = onCircle(centre, outerCorner, 0.0f);
    Vec2 inner0 = onCircle(centre, innerCorner, 0.0f);
    for (int i = 1; i <= corners; ++i) {
        const float angle = segmentAngle(i, corners);
        const Vec2 outer1 = onCircle(centre, outerCorner, angle);
        const Vec2 inner1 = innerCorner > 0.0f ? onCircle(centre, innerCorner, angle) : centre;
        const Vec2 low{std::min({outer0.x, outer1.x, inner0.x, inner1.x}),
                       std::min({outer0.y, outer1.y, inner0.y, inner1.y})};
        const Vec2 high{std::max({outer0.x, outer1.x, inner0.x, inner1.x}),
                        std::max({outer0.y, outer1.y, inner0.y, inner1.y})};
        if (!boxOffTarget(target, low, high, 0.0f)) {
            appendShapeVertex(target, inner0, color, s);
            appendShapeVertex(target, outer0, color, s);
            appendShapeVertex(target, outer1, color, s);
            if (innerCorner > 0.0f) {
                appendShapeVertex(target, inner0, color, s);
                appendShapeVertex(target, outer1, color, s);
                appendShapeVertex(target, inner1, color, s);
            }
        }
        outer0 = outer1;
        inner0 = inner1;
    }
}

void drawEllipseRingSegments(const TriangleTarget& target, Vec2 centre, float radius,
                             float verticalScale, float angle, float thickness, const Color& color,
                             int segments) {
    if (segments < 1) return;
    const float cr = std::cos(angle), sr = std::sin(angle);
    const float minor = radius * verticalScale;
    const auto at = [&](int k) {
        const float t = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
        const float x = radius * std::cos(t), y = minor * std::sin(t);
        return Vec2{centre.x + x * cr - y * sr, centre.y + x * sr + y * cr};
    };
    // Each point ends one chord and starts the next: worked out once.
    Vec2 p0 = at(0);
    for (int i = 0; i < segments; ++i) {
        const Vec2 p1 = at(i + 1);
        drawThickLine(target, p0, p1, thickness, color);
        p0 = p1;
    }
}

void drawEllipseRing(const TriangleTarget& target, Vec2 centre, float radius, float verticalScale,
                     float angle, float thickness, const Color& color, int segments) {
    const float major = radius, minor = radius * verticalScale;
    const float halfWidth = std::fabs(thickness) / 2.0f;
    if (segments < 3 || segments > kEllipseRingMaxSegments || !(major > 0.0f) || !(minor > 0.0f) ||
        !std::isfinite(major) || !std::isfinite(minor) || !std::isfinite(angle) ||
        !std::isfinite(halfWidth)) {
        drawEllipseRingSegments(target, centre, radius, verticalScale, angle, thickness, color,
                                segments);
        return;
    }
    if (halfWidth == 0.0f) return;
    const float shortest = std::min(major, minor), longest = std::max(major, minor);
    const float step = 2.0f * kPi / static_cast<float>(segments);
    // In the circle the ellipse stretches, a chord's rectangle lies within this distance of the
    // chord, and the chord no closer to the centre than its midpoint: how many wedges either way
    // a rectangle can reach follows (all of them once it can reach the centre).
    const float spread = halfWidth / shortest;
    const float midpoint = std::cos(step / 2.0f);
    int neighbours = segments;
    if (spread < 0.999f * midpoint) {
        const float reach = std::asin(spread / midpoint);
        neighbours = std::min(segments, static_cast<int>(std::ceil(reach / step)) + 1);
    }
    const float code =
        -(1048576.0f + 1024.0f * static_cast<float>(segments) + static_cast<float>(neighbours));
    const Shape s{{0.0f, 0.0f}, major, halfWidth * 2.0f, code, minor};
    const float cr = std::cos(angle), sr = std::sin(angle);
    // The pixel shader measures in the ellipse's own axes; positions are turned into the target.
    const auto put = [&](Vec2 own) {
        appendShapeVertex(target,
                          {centre.x + own.x * cr - own.y * sr, centre.y + own.x * sr + own.y * cr},
                          color, s, own);
    };
    const float outerReach = longest + halfWidth + 1.0f;
    if (boxOffTarget(target, centre, centre, outerReach)) return;
    if (outerReach <= kTriangleCoverReach) {
        const float r = outerReach;
        const Vec2 a{-r, -r}, b{r, -r}, d{r, r}, e{-r, r};
        for (const Vec2& p : {a, b, d, a, d, e})
            put(p);
        return;
    }
    // A strip of trapezoids in the stretched circle: the outer polygon holds every point within
    // a pixel of the chords' rectangles, the inner one lies inside what they leave free (or a fan
    // from the centre when nothing is left free).
    const float margin = (halfWidth + 1.0f) / shortest;
    const int corners = coverCorners(outerReach);
    const float outerCorner = (1.0f + margin) / std::cos(kPi / static_cast<float>(corners));
    const float innerCorner = std::max(midpoint - margin, 0.0f);
    const auto stretched = [&](float r, float t) {
        return Vec2{major * r * std::cos(t), minor * r * std::sin(t)};
    };
    const auto onTarget = [&](Vec2 own) {
        return Vec2{centre.x + own.x * cr - own.y * sr, centre.y + own.x * sr + own.y * cr};
    };
    Vec2 outer0 = stretched(outerCorner, 0.0f), inner0 = stretched(innerCorner, 0.0f);
    for (int i = 1; i <= corners; ++i) {
        const float t = segmentAngle(i, corners);
        const Vec2 outer1 = stretched(outerCorner, t), inner1 = stretched(innerCorner, t);
        const Vec2 q[4] = {onTarget(outer0), onTarget(outer1), onTarget(inner0), onTarget(inner1)};
        const Vec2 low{std::min({q[0].x, q[1].x, q[2].x, q[3].x}),
                       std::min({q[0].y, q[1].y, q[2].y, q[3].y})};
        const Vec2 high{std::max({q[0].x, q[1].x, q[2].x, q[3].x}),
                        std::max({q[0].y, q[1].y, q[2].y, q[3].y})};
        if (!boxOffTarget(target, low, high, 0.0f)) {
            put(inner0);
            put(outer0);
            put(outer1);
            if (innerCorner > 0.0f) {
                put(inner0);
                put(outer1);
                put(inner1);
            }
        }
        outer0 = outer1;
        inner0 = inner1;
    }
}

void drawTriangleBatch(const TrianglePipeline& pipeline, GeometryBatch* batch) {
    if (batch->empty()) return;
    const uint32_t n =
        std::min<uint32_t>(static_cast<uint32_t>(batch->size()), kGeometryBatchCapacity);
    const bool shapes = !batch->shapes.empty();
    if (platform::writeVertexBuffer(pipeline.vertexBuffer, batch->vertices.data(),
                                    n * sizeof(GeometryVertex)) &&
        (!shapes || platform::writeVertexBuffer(pipeline.shapeBuffer, batch->shapes.data(),
                                                n * sizeof(ShapeVertex)))) {
        platform::drawTriangles(pipeline.device, pipeline.program,
                                shapes ? pipeline.shapeInputLayout : pipeline.inputLayout, nullptr,
                                nullptr, 0, (n / 3) * 3);
    }
    batch->clear();
}

}  // namespace halcyra
