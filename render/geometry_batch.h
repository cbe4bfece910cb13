#pragma once
// Flat-coloured triangles in client pixels, collected in one list and drawn in one call per layer.
#include <cstdint>
#include <vector>

namespace halcyra {

struct GameClient;

// Position in normalized device coordinates (x -1 left .. +1 right, y +1 top .. -1 bottom) and a
// straight-alpha colour.
struct GeometryVertex {
    float x, y;
    float r, g, b, a;
};
static_assert(sizeof(GeometryVertex) == 24);

using GeometryBatch = std::vector<GeometryVertex>;

inline constexpr uint32_t kGeometryBatchCapacity = 120000;

struct Color {
    float r, g, b, a;
};

struct Vec2 {
    float x, y;
};

// The unit vector of v, or (0, 0) when v is 0.001 long or shorter.
Vec2 normalize2(Vec2 v);

void drawTriangle(GameClient* client, Vec2 p0, Vec2 p1, Vec2 p2, const Color& color);
void drawFilledRect(GameClient* client, Vec2 topLeft, float width, float height,
                    const Color& color);
void drawThickLine(GameClient* client, Vec2 a, Vec2 b, float thickness, const Color& color);
void drawFilledDisc(GameClient* client, Vec2 centre, float radius, const Color& color,
                    int segments);
void drawRing(GameClient* client, Vec2 centre, float radius, float thickness, const Color& color,
              int segments);
// A ring (or, with no thickness, a disc) whose edges fade over `feather` pixels.
void tessellateRing(Vec2 centre, float radius, float thickness, const Color& color, float feather,
                    GameClient* client);

// Draws the batch (at most its first 120000 vertices) and empties it.
void flushGeometryBatch(GameClient* client);
// Flushes the batch, then the text overlay, then binds the back buffer again.
void flushAllLayers(GameClient* client);
// Flushes the batch, then binds the 2-D states and alpha blending.
void flushBatchAndRestore2DStates(GameClient* client);
// Flushes the batch, then turns blending off.
void flushGeometryAndResetBlend(GameClient* client);

}  // namespace halcyra
