/*
 * Turns pictures into quads of six vertices in device coordinates. Immediate sprites go straight
 * to submitSprite, while prepared quads gather in a caller's list that drawSpriteVertices later
 * draws with one texture. Positions come in as client pixels with y downwards and are converted
 * here, so the client size must be current and not zero. Apart from drawIconInRect, the functions
 * neither flush waiting shapes nor set the blend mode, so the caller arranges both beforehand.
 */
#include "render/pictures/sprite_drawing.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/pictures/texture_catalog.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;

// In a window 800 pixels wide, 0 maps to -1, 400 to 0 and 800 to 1.
float toDeviceX(const GameClient* client, float x) {
    return x / static_cast<float>(client->clientWidth) * 2.0f - 1.0f;
}
// The sign is turned because pixels count downwards and device y points up: the top row maps to 1
// and the bottom edge to -1.
float toDeviceY(const GameClient* client, float y) {
    return 1.0f - y / static_cast<float>(client->clientHeight) * 2.0f;
}

// Only position, texture coordinates, opacity and glow differ between the quads built here; the
// other fields are the same for each vertex.
SpriteVertex vertexAt(float x, float y, float u, float v, float opacity, float glow) {
    return SpriteVertex{x, y, u, v, opacity, 1.0f, 1.0f, 1.0f, glow, -1.0f};
}

// Corners named by their texture coordinates: top-left, top-right, bottom-right, then top-left,
// bottom-right, bottom-left.
void quadFromCorners(const Vec2 corners[4], const float uv[4], float opacity, float glow,
                     SpriteVertex out[6]) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // The uv array is left, top, right, bottom, and these tables spread it clockwise from the
    // top-left corner. Callers must list their corners in that same order, or the picture comes
    // out turned or mirrored.
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    for (int i = 0; i < 6; ++i) {
        const int c = order[i];
        out[i] = vertexAt(corners[c].x, corners[c].y, us[c], vs[c], opacity, glow);
    }
}

// Recognises the picture by comparing pointers with the loaded slot. Without the null test, a
// missing texture would match a slot that is still empty.
bool isSpecialShip(const GameClient* client, const platform::GpuTexture* texture) {
    return texture != nullptr &&
           texture == client->textures.slots[static_cast<size_t>(shipClassSlot(19))];
}

}  // namespace

void rotatedQuadVertices(const GameClient* client, Vec2 c, float hw, float hh, float angle,
                         float opacity, float glow, SpriteVertex out[6]) {
    const float s = std::sin(angle);
    const float k = std::cos(angle);
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        // The turn is done in pixels, before conversion, because device units differ in size
        // across and down and would skew the quad. A positive angle turns clockwise on screen: at
        // a quarter turn the top-left corner moves to (c.x + hh, c.y - hw).
        const float px = c.x + local[i].x * k - local[i].y * s;
        const float py = c.y + local[i].x * s + local[i].y * k;
        corners[i] = {toDeviceX(client, px), toDeviceY(client, py)};
    }
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    quadFromCorners(corners, uv, opacity, glow, out);
}

void drawBackground(GameClient* client) {
    if (client->liveViewActive) return;
    // Backdrop indices up to 5 choose a faction's own background; higher ones share the deep space
    // picture.
    const platform::GpuTexture* texture =
        client->zoneBackdropIndex <= 5
            ? client->textures.slots[static_cast<size_t>(
                  factionSlot(client->zoneBackdropIndex, FactionSystemBackground))]
            : client->textures.slots[static_cast<size_t>(singleSlot(PicDeepSpaceBackground))];
    // These corners are already device coordinates, so the picture stretches over the whole target
    // whatever the window size.
    const Vec2 corners[4] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    SpriteVertex quad[6];
    quadFromCorners(corners, uv, 1.0f, 0.0f, quad);
    submitSprite(client, quad, texture, client->nebulaSampler);
}

void drawSprite(GameClient* client, Vec2 c, float h, const platform::GpuTexture* texture,
                float opacity) {
    // Handing over here gives the special ship its narrower shape and its glow even when drawn as
    // a plain square sprite: a half size of 50 becomes about 29.4 across and 50 down.
    if (isSpecialShip(client, texture)) {
        drawRotatedSprite(client, c, h * kSpecialShipAspect, h, texture, opacity, 0.0f);
        return;
    }
    const Vec2 corners[4] = {{toDeviceX(client, c.x - h), toDeviceY(client, c.y - h)},
                             {toDeviceX(client, c.x + h), toDeviceY(client, c.y - h)},
                             {toDeviceX(client, c.x + h), toDeviceY(client, c.y + h)},
                             {toDeviceX(client, c.x - h), toDeviceY(client, c.y + h)}};
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    SpriteVertex quad[6];
    quadFromCorners(corners, uv, std::clamp(opacity, 0.0f, 1.0f), 0.0f, quad);
    submitSprite(client, quad, texture, client->spriteSampler);
}

void drawRotatedSprite(GameClient* client, Vec2 c, float hw, float hh,
                       const platform::GpuTexture* texture, float opacity, float angle) {
    float glow = 0.0f;
    // At clock 0 the glow is 0.1, at 0.9 s it is 0.65 and at 1.8 s it peaks at 1.2. Other textures
    // keep a glow of zero.
    if (isSpecialShip(client, texture)) {
        // The special ship's markings pulse between 0.1 and 1.2 every 3.6 s.
        glow = (0.5f - 0.5f * std::cos(client->clientClock * 2.0f * kPi / 3.6f)) * 1.1f + 0.1f;
    }
    SpriteVertex quad[6];
    rotatedQuadVertices(client, c, hw, hh, angle, std::clamp(opacity, 0.0f, 1.0f), glow, quad);
    submitSprite(client, quad, texture, client->spriteSampler);
}

void drawSpriteRegion(GameClient* client, Vec2 c, float hw, float hh, float uLeft, float vTop,
                      float uRight, float vBottom, const platform::GpuTexture* texture,
                      float opacity) {
    const Vec2 corners[4] = {{toDeviceX(client, c.x - hw), toDeviceY(client, c.y - hh)},
                             {toDeviceX(client, c.x + hw), toDeviceY(client, c.y - hh)},
                             {toDeviceX(client, c.x + hw), toDeviceY(client, c.y + hh)},
                             {toDeviceX(client, c.x - hw), toDeviceY(client, c.y + hh)}};
    // Texture edges are used as given, so swapping left and right mirrors the region. The special
    // ship gets neither its aspect nor its glow on this path.
    const float uv[4] = {uLeft, vTop, uRight, vBottom};
    SpriteVertex quad[6];
    quadFromCorners(corners, uv, std::clamp(opacity, 0.0f, 1.0f), 0.0f, quad);
    submitSprite(client, quad, texture, client->spriteSampler);
}

void drawIconInRect(GameClient* client, UiRect rect, const platform::GpuTexture* texture) {
    if (texture == nullptr) return;
    // Shapes and text queued earlier must go out first, or they would later be drawn over the
    // icon.
    flushAllLayers(client);
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    // The shorter side sets the size, so a 60 x 40 rectangle holds a centred 40 x 40 icon.
    drawSprite(client, {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f},
               std::min(rect.width, rect.height) / 2.0f, texture, 1.0f);
    // Blending is left off, not put back to its earlier mode, so a caller that was using alpha
    // must set it again.
    platform::setBlendMode(client->device, platform::BlendMode::Opaque);
}

void drawRotatedQuad(GameClient* client, std::vector<SpriteVertex>* list, Vec2 screenCentre,
                     float hw, float hh, float angle, float opacity) {
    SpriteVertex quad[6];
    rotatedQuadVertices(client, screenCentre, hw, hh, angle, opacity, 0.0f, quad);
    // Opacity goes in unclamped, unlike in the immediate sprites, so the caller keeps it between 0
    // and 1.
    list->insert(list->end(), quad, quad + 6);
}

void drawSpriteVertices(GameClient* client, const std::vector<SpriteVertex>& list,
                        const platform::GpuTexture* texture) {
    size_t done = 0;
    while (done < list.size()) {
        // A list longer than the vertex buffer is drawn in pieces. Each piece must be drawn before
        // the next write, which reuses the buffer from its start. The capacity has to be a
        // multiple of three, or a triangle would be split between two draws.
        const size_t chunk = std::min<size_t>(list.size() - done, kSpriteVertexCapacity);
        if (!platform::writeVertexBuffer(client->spriteVertexBuffer, list.data() + done,
                                         chunk * sizeof(SpriteVertex))) {
            // A failed write drops the rest of the list; pieces already drawn stay.
            return;
        }
        platform::drawTriangles(client->device, client->spriteProgram, client->spriteInputLayout,
                                texture, client->spriteSampler, 0, static_cast<uint32_t>(chunk));
        done += chunk;
    }
}

}  // namespace halcyra
