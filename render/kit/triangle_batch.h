#pragma once
// render/kit/: drawing that needs no client state: the triangle batch and its primitives, the
// picture pipeline's vertex format and draw call, the text overlay and the block-pixel font.
// May include: render/kit/, rules/, platform/. Never the client.
//
// Flat-coloured triangles in pixels of a target, collected in one list and drawn in one call per
// layer. This layer knows nothing of the client: it draws into whatever batch and target size it
// is given, so the widgets, the updater-style tools and the tests can use it alone.
#include <cstdint>
#include <vector>

namespace halcyra::platform {
struct GpuDevice;
struct GpuProgram;
struct GpuInputLayout;
struct GpuVertexBuffer;
}  // namespace halcyra::platform

namespace halcyra {

// Position in normalized device coordinates (x -1 left .. +1 right, y +1 top .. -1 bottom) and a
// straight-alpha colour. A disc or polygonal ring is not sent as its dozens of triangles but as one
// or two triangles that cover it, each vertex carrying its offset from the shape's centre in pixels
// and the shape itself; the pixel shader keeps exactly the pixels the polygon's triangles would
// have covered (and blends a ring's overlapping corners as often as its segments overlap there).
// The software rasteriser spends most of a busy frame per vertex on the main thread, so this is
// where the frame's time goes. A plain triangle has every shape field 0.
struct GeometryVertex {
    float x, y;
    float r, g, b, a;
    float u, v;        // offset from the shape's centre, pixels
    float radius;      // the polygon's corner radius, pixels
    float thickness;   // a ring's segment width, pixels
    float segments;    // n > 0: a filled n-gon; -n: a ring of n thick chords; 0: a plain triangle
    float neighbours;  // a ring's segments on either side that can reach into one segment's wedge
};
static_assert(sizeof(GeometryVertex) == 48);

using GeometryBatch = std::vector<GeometryVertex>;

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

// The objects a batch is drawn with.
struct TrianglePipeline {
    platform::GpuDevice* device;
    platform::GpuProgram* program;
    platform::GpuInputLayout* inputLayout;
    platform::GpuVertexBuffer* vertexBuffer;
};

// The geometry pipeline's shader source (position and colour passed through).
extern const char* const kGeometryVertexShader;
extern const char* const kGeometryPixelShader;

// The unit vector of v, or (0, 0) when v is 0.001 long or shorter.
Vec2 normalize2(Vec2 v);

void drawTriangle(const TriangleTarget& target, Vec2 p0, Vec2 p1, Vec2 p2, const Color& color);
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
// A ring (or, with no thickness, a disc) whose edges fade over `feather` pixels.
void tessellateRing(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
                    const Color& color, float feather);

// Draws the batch (at most its first 120000 vertices) and empties it, keeping its capacity.
void drawTriangleBatch(const TrianglePipeline& pipeline, GeometryBatch* batch);

}  // namespace halcyra
