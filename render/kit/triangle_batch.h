#pragma once
// render/kit/: drawing that needs no client state: the triangle batch and its primitives, the
// picture pipeline's vertex format and draw call, the text overlay and the block-pixel font.
// May include: render/kit/, rules/, platform/. Never the client.
//
// Flat-coloured triangles in pixels of a target, collected in one list and drawn in one call per
// layer. This layer knows nothing of the client: it draws into whatever batch and target size it
// is given, so the widgets, the updater-style tools and the tests can use it alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace halcyra::platform {
struct GpuDevice;
struct GpuProgram;
struct GpuInputLayout;
struct GpuVertexBuffer;
}  // namespace halcyra::platform

namespace halcyra {

// One vertex of the geometry pipeline: its position in normalized device coordinates (x -1 left
// .. +1 right, y +1 top .. -1 bottom) and a straight-alpha colour.
struct GeometryVertex {
    float x, y;
    float r, g, b, a;
};
static_assert(sizeof(GeometryVertex) == 24);
static_assert(offsetof(GeometryVertex, x) == 0 && offsetof(GeometryVertex, y) == 4);
static_assert(offsetof(GeometryVertex, r) == 8 && offsetof(GeometryVertex, g) == 12 &&
              offsetof(GeometryVertex, b) == 16 && offsetof(GeometryVertex, a) == 20);

// A disc or polygonal ring is not sent as its dozens of triangles but as one or two triangles that
// cover it; the pixel shader keeps exactly the pixels the polygon's triangles would have covered
// (and blends a ring's overlapping corners as often as its segments overlap there). What it needs
// of the shape comes beside each vertex, in a stream of its own. The software rasteriser's main
// thread works per triangle, so a shape of dozens of segments costs dozens of times its cover.
// A plain triangle's vertices carry all of it as 0.
struct ShapeVertex {
    float u, v;        // offset from the shape's centre, pixels (a line's: along it, across it)
    float radius;      // the polygon's corner radius, pixels (a line's half length)
    float thickness;   // a ring's segment width, pixels (a line's width; a feathered polygon's
                       // inner corner radius, where its alpha starts to rise)
    float segments;    // n > 2: a filled n-gon; -n: a ring of n thick chords; 1: a thick line;
                       // 0: a plain triangle; below -2^20: a ring of thick chords around an
                       // ellipse, -(2^20 + 1024 n + k) for n chords and k neighbours (its offset
                       // then in the ellipse's own axes, its radius the half axis along u, its
                       // neighbours field the half axis along v)
    float neighbours;  // a ring's segments on either side that can reach into one segment's wedge
                       // (a line's edges that own the pixel centres on them: bit 0 the end
                       // ahead, bit 1 the side to its left; below 0 an n-gon is feathered, its
                       // alpha ramping over that many pixels inside either corner radius)
};
static_assert(sizeof(ShapeVertex) == 24);
static_assert(offsetof(ShapeVertex, u) == 0 && offsetof(ShapeVertex, radius) == 8 &&
              offsetof(ShapeVertex, segments) == 16);

// The triangles of one layer, in the order they are drawn. `shapes` stays empty while the batch
// holds only plain triangles, which are then drawn without a shape stream; from the first disc or
// ring on it holds one entry per vertex.
struct GeometryBatch {
    std::vector<GeometryVertex> vertices;
    std::vector<ShapeVertex> shapes;

    bool empty() const { return vertices.empty(); }
    size_t size() const { return vertices.size(); }
    size_t capacity() const { return std::min(vertices.capacity(), shapes.capacity()); }
    const GeometryVertex& operator[](size_t i) const { return vertices[i]; }
    std::vector<GeometryVertex>::const_iterator begin() const { return vertices.begin(); }
    std::vector<GeometryVertex>::const_iterator end() const { return vertices.end(); }
    void reserve(size_t count) {
        vertices.reserve(count);
        shapes.reserve(count);
    }
    void clear() {
        vertices.clear();
        shapes.clear();
    }
};

inline constexpr uint32_t kGeometryBatchCapacity = 120000;

struct Color {
    float r, g, b, a;
};

struct Vec2 {
    float x, y;
};

// Where primitives go: a batch, and the pixel size of the target its vertices are converted for.
struct TriangleTarget {
    GeometryBatch* batch;
    float width;
    float height;
};

// The objects a batch is drawn with. The input layout reads the vertices alone, so that every
// shape input is 0 and each triangle is plain; the shape input layout reads the shape stream
// beside them.
struct TrianglePipeline {
    platform::GpuDevice* device;
    platform::GpuProgram* program;
    platform::GpuInputLayout* inputLayout;
    platform::GpuVertexBuffer* vertexBuffer;
    platform::GpuInputLayout* shapeInputLayout;
    platform::GpuVertexBuffer* shapeBuffer;
};

// The geometry pipeline's shader source: a plain triangle's colour passed through, a shape's
// polygon kept pixel for pixel.
extern const char* const kGeometryVertexShader;
extern const char* const kGeometryPixelShader;

// The unit vector of v, or (0, 0) when v is 0.001 long or shorter.
Vec2 normalize2(Vec2 v);

// Whether the box spanned by a and b, widened by `reach` on every side, lies wholly off the
// target: what a shape within it draws there cannot be seen.
bool boxOffTarget(const TriangleTarget& target, Vec2 a, Vec2 b, float reach);

void drawTriangle(const TriangleTarget& target, Vec2 p0, Vec2 p1, Vec2 p2, const Color& color);
// A plain triangle whose colour is blended between its corners.
void drawShadedTriangle(const TriangleTarget& target, Vec2 p0, const Color& c0, Vec2 p1,
                        const Color& c1, Vec2 p2, const Color& c2);
void drawFilledRect(const TriangleTarget& target, Vec2 topLeft, float width, float height,
                    const Color& color);
void drawThickLine(const TriangleTarget& target, Vec2 a, Vec2 b, float thickness,
                   const Color& color);
void drawFilledDisc(const TriangleTarget& target, Vec2 centre, float radius, const Color& color,
                    int segments);
void drawRing(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
              const Color& color, int segments);
// The same shapes as the triangles of their polygons, one (disc) or two (ring segment) per segment:
// what the covering triangles reproduce, and what is appended for shapes too large to cover
// cheaply.
void drawFilledDiscTriangles(const TriangleTarget& target, Vec2 centre, float radius,
                             const Color& color, int segments);
void drawRingSegments(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
                      const Color& color, int segments);
// A ring (or, with no thickness, a disc) whose edges fade over `feather` pixels: a polygon of
// clamp(ceil(pi sqrt(outer radius / 0.2)), 32, 256) segments, each made of bands whose alpha runs
// linearly between the profile's distances. tessellateRingTriangles appends those bands'
// triangles; tessellateRing appends a strip that covers them, leaving out what lies wholly off the
// target, and the pixel shader reproduces their alpha.
void tessellateRing(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
                    const Color& color, float feather);
void tessellateRingTriangles(const TriangleTarget& target, Vec2 centre, float radius,
                             float thickness, const Color& color, float feather);
// A ring of n thick chords around an ellipse of half axes `radius` and `radius` x `verticalScale`,
// turned by `angle` radians: chord i joins the ellipse's points at 2 pi i / n and 2 pi (i + 1) / n,
// each a thick line of `thickness` pixels. drawEllipseRingSegments appends those lines;
// drawEllipseRing appends a strip that covers them, leaving out what lies wholly off the target,
// and the pixel shader blends each pixel once for every chord's rectangle that holds it.
void drawEllipseRing(const TriangleTarget& target, Vec2 centre, float radius, float verticalScale,
                     float angle, float thickness, const Color& color, int segments);
void drawEllipseRingSegments(const TriangleTarget& target, Vec2 centre, float radius,
                             float verticalScale, float angle, float thickness, const Color& color,
                             int segments);
// The most chords an ellipse ring is covered for; a ring of more is drawn as its chords.
inline constexpr int kEllipseRingMaxSegments = 1023;

// The most trapezoids in a feathered ring's covering strip, and the most vertices one
// tessellateRing call appends.
inline constexpr int kFeatheredRingCoverCorners = 64;
inline constexpr size_t kFeatheredRingMaxVertices = 6 * kFeatheredRingCoverCorners;

// Draws the batch (at most its first 120000 vertices) in one call and empties it, keeping its
// capacity.
void drawTriangleBatch(const TrianglePipeline& pipeline, GeometryBatch* batch);

}  // namespace halcyra
