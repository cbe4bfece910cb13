#pragma once
// The lit sign over the VEZE'V ORODEV site in the world, drawn in screen space over the scene.

#include <span>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// Draws the sign anchored above the site at `site` (world units) and flushes it over the scene.
void drawCasinoEntranceSign(GameClient* client, WorldPoint site);
// Queues the polygon through `points` (fractions of `sign`) on the text overlay; a stroke of 0
// fills it.
void drawCasinoPolygon(GameClient* client, const UiRect& sign, std::span<const Vec2> points,
                       const Color& colour, float stroke);
// The sign's rectangle for its anchor on screen (`anchor`, 850 world units above the site) at
// the camera's `pixelsPerWorldUnit`: it follows the zoom only within a narrow range.
UiRect casinoSignRect(Vec2 anchor, float pixelsPerWorldUnit);

}  // namespace halcyra
