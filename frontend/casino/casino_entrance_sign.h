#pragma once
// The lit sign over the VEZE'V ORODEV site in the world, drawn in screen space over the scene.

#include <span>

#include "net/zone_snapshot.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Draws the sign anchored above the site at `site` (world units) and flushes it over the scene.
void drawCasinoEntranceSign(GameClient* client, WorldPoint site);
// Queues the polygon through `points` (fractions of `sign`) on the text overlay; a stroke of 0
// fills it.
void drawCasinoPolygon(GameClient* client, const UiRect& sign, std::span<const Vec2> points,
                       const Color& colour, float stroke);

}  // namespace halcyra
