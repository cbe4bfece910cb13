#pragma once
// Pictures on the screen: the background, square and rotated sprites, sheet cells, icons and
// prepared lists of quads. An immediate sprite is drawn at the moment of its call.
#include <vector>

#include "render/kit/ui_rect.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_pipeline.h"

namespace halcyra::platform {
struct GpuTexture;
}

namespace halcyra {

// The special ship's picture is narrower than its square sprite.
inline constexpr float kSpecialShipAspect = 0.5883792f;

void drawBackground(GameClient* client);
void drawSprite(GameClient* client, Vec2 centre, float halfSize,
                const platform::GpuTexture* texture, float opacity);
void drawRotatedSprite(GameClient* client, Vec2 centre, float halfWidth, float halfHeight,
                       const platform::GpuTexture* texture, float opacity, float angle);
void drawSpriteRegion(GameClient* client, Vec2 centre, float halfWidth, float halfHeight,
                      float uLeft, float vTop, float uRight, float vBottom,
                      const platform::GpuTexture* texture, float opacity);
void drawIconInRect(GameClient* client, UiRect rect, const platform::GpuTexture* texture);
// Appends one quad centred on the screen point of a world position (plus a pixel offset); draws
// nothing.
void drawRotatedQuad(GameClient* client, std::vector<SpriteVertex>* list, Vec2 screenCentre,
                     float halfWidth, float halfHeight, float angle, float opacity);
void drawSpriteVertices(GameClient* client, const std::vector<SpriteVertex>& list,
                        const platform::GpuTexture* texture);

// The quad of a rotated rectangle, corners in the pipeline's order, in device coordinates.
void rotatedQuadVertices(const GameClient* client, Vec2 centre, float halfWidth, float halfHeight,
                         float angle, float opacity, float glow, SpriteVertex out[6]);

}  // namespace halcyra
