#pragma once
// The client's 2-D primitives: triangles in client pixels that go into the client's geometry
// batch, and the flushes that draw it at each layer boundary of the frame.
#include <string_view>

#include "render/kit/pixel_font.h"
#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// The client's batch, sized for the main window's client area.
TriangleTarget clientTriangles(GameClient* client);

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
// Block-pixel lettering into the client's batch.
void drawPixelText(GameClient* client, std::string_view text, Vec2 origin, float cellSize,
                   const Color& colour);

// Draws the batch (at most its first 120000 vertices) and empties it.
void flushGeometryBatch(GameClient* client);
// Flushes the batch, then the text overlay, then binds the back buffer again.
void flushAllLayers(GameClient* client);
// Flushes the batch, then binds the 2-D states and alpha blending.
void flushBatchAndRestore2DStates(GameClient* client);
// Flushes the batch, then turns blending off.
void flushGeometryAndResetBlend(GameClient* client);

}  // namespace halcyra
