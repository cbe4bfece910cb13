/*
 * Fits a hull picture, and a collision ring if wanted, into a rectangle. The plan is worked out
 * first without drawing: extents in the ship's own units, one scale for hull and ring, then screen
 * sizes. The drawing function carries it out at once, with the ring added after the picture.
 */
#include "station/hangar/hull_portrait.h"

#include <algorithm>
#include <span>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/ui_layout.h"
#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"
#include "rules/ship_record.h"

namespace halcyra {

namespace {

// The class pictures carry a margin around the hull: the draw size is 86 % of the picture.
constexpr float kPictureFill = 0.86f;
// Comes to about 57 and serves both axes when the class is not a real one.
constexpr float kUnknownHullExtent = 49.0f / kPictureFill;
// Hull and ring take at most 94 % of the rectangle on either axis.
constexpr float kFitHalf = 0.47f;
constexpr int kTurnedHullClass = 19;
constexpr float kQuarterTurn = 1.570796f;
constexpr Color kRingColour{0.2f, 0.57f, 0.95f, 0.55f};

// Classes whose outline is stored at picture scale rather than unit scale.
bool outlineAtPictureScale(int c) {
    return (c >= 1 && c <= 8) || c == 20 || c == 21;
}

}  // namespace

HullPortraitPlan hullPortraitPlan(const ShipRecord& ship, const UiRect& rect, bool ring) {
    const int c = ship.hullClass;
    const float r = ring ? hullClassRadius(c, ship.designIndex()) : 0.0f;
    float ex = kUnknownHullExtent;
    float ey = kUnknownHullExtent;
    if (isRealHullClass(c)) {
        const float d = shipClass(c).drawSize / kPictureFill;
        // Dividing by g cancels d for outlines already at picture scale. With a draw size of 43, d
        // is 50: a unit scale of 0.5 and a picture scale of 25 both give an extent of 25.
        const float g = outlineAtPictureScale(c) ? d : 1.0f;
        const SpriteScale s = hullSpriteScale(c);
        ex = s.x / g * d;
        ey = s.y / g * d;
    }
    const bool turned = c == kTurnedHullClass;
    const float width = turned ? ex * kSpecialShipAspect : ex;
    // After the quarter turn the sprite's height lies across the screen and its width runs down
    // it, so the fit has to compare them swapped.
    const float horizontal = turned ? ey : ex;
    const float vertical = turned ? width : ey;
    // The tighter axis sets the scale. In a 200 by 100 rectangle with radius 50 and extents 60
    // across and 40 down, k is min(47 / 50, 94 / 60) = 0.94, and the ring's radius is 47.
    const float k = std::min(kFitHalf * rect.height / std::max(r, vertical),
                             kFitHalf * rect.width / std::max(r, horizontal));
    HullPortraitPlan plan;
    plan.textureSlot = hullPictureSlot(c, std::span<const uint8_t, 4>(ship.designDigits));
    plan.centre = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    plan.halfWidth = k * width;
    plan.halfHeight = k * ey;
    plan.angle = turned ? kQuarterTurn : 0.0f;
    plan.ringRadius = k * r;
    return plan;
}

void drawHullPortrait(GameClient* client, const ShipRecord& ship, const UiRect& rect, bool ring) {
    const HullPortraitPlan plan = hullPortraitPlan(ship, rect, ring);
    flushAllLayers(client);
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    drawRotatedSprite(client, plan.centre, plan.halfWidth, plan.halfHeight,
                      client->textures.slots[static_cast<size_t>(plan.textureSlot)], 1.0f,
                      plan.angle);
    // Blending goes back to opaque for whatever draws next.
    platform::setBlendMode(client->device, platform::BlendMode::Opaque);
    if (plan.ringRadius > 0.0f)
        client->textOverlay.addCircle(plan.centre.x, plan.centre.y, plan.ringRadius,
                                      std::max(1.0f, uiScale(client)), kRingColour);
}

}  // namespace halcyra
