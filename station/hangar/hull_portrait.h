#pragma once
// A ship's picture fitted into a screen rectangle, optionally with its collision ring; used by
// the hangar cards, the ship details page and the shipyard.
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct ShipRecord;

// Where and how the portrait of a record is drawn in a rectangle.
struct HullPortraitPlan {
    int textureSlot = 0;
    Vec2 centre{};
    float halfWidth = 0.0f;  // sprite half-extents on screen, before the rotation
    float halfHeight = 0.0f;
    float angle = 0.0f;
    float ringRadius = 0.0f;  // 0 without the ring
};
HullPortraitPlan hullPortraitPlan(const ShipRecord& ship, const UiRect& rect, bool ring);
// Draws at once: queued geometry and text are flushed first so they lie under it.
void drawHullPortrait(GameClient* client, const ShipRecord& ship, const UiRect& rect, bool ring);

}  // namespace halcyra
