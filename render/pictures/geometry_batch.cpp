/*
 * Collects 2-D shapes in the client's single geometry batch and sends them to the device when a
 * layer ends. The shape functions wrap the client in a TriangleTarget and pass it to the kit
 * function of the same name, so nothing reaches the screen until a flush. Sprites are drawn at
 * once, so shapes that belong beneath a sprite must be flushed before it.
 */
#include "render/pictures/geometry_batch.h"

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/draw_target.h"

namespace halcyra {

TriangleTarget clientTriangles(GameClient* client) {
    // The target points at the client's own batch but copies the window size, so build it anew for
    // each call instead of keeping it across a resize.
    return {&client->geometryBatch, static_cast<float>(client->clientWidth),
            static_cast<float>(client->clientHeight)};
}

void drawTriangle(GameClient* client, Vec2 p0, Vec2 p1, Vec2 p2, const Color& color) {
    // The TriangleTarget argument selects the kit's overload, so this does not call itself.
    drawTriangle(clientTriangles(client), p0, p1, p2, color);
}

void drawFilledRect(GameClient* client, Vec2 topLeft, float width, float height,
                    const Color& color) {
    drawFilledRect(clientTriangles(client), topLeft, width, height, color);
}

void drawThickLine(GameClient* client, Vec2 a, Vec2 b, float thickness, const Color& color) {
    drawThickLine(clientTriangles(client), a, b, thickness, color);
}

void drawFilledDisc(GameClient* client, Vec2 centre, float radius, const Color& color,
                    int segments) {
    drawFilledDisc(clientTriangles(client), centre, radius, color, segments);
}

void drawRing(GameClient* client, Vec2 centre, float radius, float thickness, const Color& color,
              int segments) {
    drawRing(clientTriangles(client), centre, radius, thickness, color, segments);
}

void tessellateRing(Vec2 centre, float radius, float thickness, const Color& color, float feather,
                    GameClient* client) {
    tessellateRing(clientTriangles(client), centre, radius, thickness, color, feather);
}

void drawPixelText(GameClient* client, std::string_view text, Vec2 origin, float cellSize,
                   const Color& colour) {
    drawPixelText(clientTriangles(client), text, origin, cellSize, colour);
}

void flushGeometryBatch(GameClient* client) {
    drawTriangleBatch(
        {client->device, client->geometryProgram, client->geometryInputLayout,
         client->geometryVertexBuffer, client->shapeInputLayout, client->shapeVertexBuffer},
        &client->geometryBatch);
}

void flushAllLayers(GameClient* client) {
    // Shapes go out before text, so lettering from the overlay lands on top of shapes queued in
    // the same layer.
    flushGeometryBatch(client);
    client->textOverlay.flush();
    bindDrawTarget(client);
}

void flushBatchAndRestore2DStates(GameClient* client) {
    flushGeometryBatch(client);
    // Set after the flush, so the mode applies to what is drawn next and not to the triangles that
    // were waiting.
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);
}

void flushGeometryAndResetBlend(GameClient* client) {
    flushGeometryBatch(client);
    platform::setBlendMode(client->device, platform::BlendMode::Opaque);
}

}  // namespace halcyra
