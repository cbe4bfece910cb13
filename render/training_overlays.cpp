/*
 * Draws two rings and a caption around a ship while its seconds last, with radii and caption
 * offset in world units turned into pixels, so that they follow the view's scale.
 */
#include "render/training_overlays.h"

#include <cmath>
#include <cstdio>

#include "render/camera.h"
#include "render/geometry_batch.h"
#include "render/world_drawing.h"
#include "rules/hull_shapes.h"

namespace halcyra {

namespace {

constexpr Color kAmber{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kPale{0.85f, 1.0f, 1.0f, 1.0f};

}  // namespace

void drawOrientationCountdown(GameClient* client, WorldPoint position, int32_t hullClass,
                              int32_t designIndex, float secondsLeft) {
    // Written as a negation so that NaN also returns, before it could reach the integer cast.
    if (!(secondsLeft > 0.0f)) return;
    const float p = pixelsPerWorldUnit(client);
    const float r = (hullClassRadius(hullClass, designIndex) + 25.0f) * p;
    const Vec2 at = worldToScreen(client, position);
    drawRing(client, at, r, 3.0f, kAmber, 64);
    drawRing(client, at, r + 8.0f * p, 1.5f, kPale, 64);
    char caption[48];
    // Rounding up shows 2.1 as 3 and keeps 1 on screen until the time is over.
    std::snprintf(caption, sizeof(caption), "ORIENTING \xC2\xB7 %d",
                  static_cast<int>(std::ceil(secondsLeft)));
    drawWorldCaption(client, caption, {at.x, at.y - (r + 30.0f * p)}, kAmber);
}

}  // namespace halcyra
