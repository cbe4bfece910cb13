#pragma once
// Where the view looks and how large the world is on screen. Every world drawing and every hit
// test of a world object goes through `worldToScreen` and `pixelsPerWorldUnit`, so the main
// window, the companion's live view, the spectator overview and the escort camera all agree.
// Screen points are client pixels, y down; world y maps to screen y without a flip.
#include <string_view>

#include "net/network_client.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// The live view always spans this many units across, whatever the player's zoom.
inline constexpr float kLiveViewSpan = 4000.0f;
// At zoom 1 a view of this many pixels high shows as many units.
inline constexpr float kReferenceViewHeight = 1080.0f;

// The world point at the centre of the view.
WorldPoint viewCentre(const GameClient* client);
// The centre `worldToScreen` projects around: `viewCentre`, except that an escort instance
// whose own ship is gone follows the convoy. Culling asks for the same centre, so nothing is
// culled that the projection would show.
WorldPoint projectionCentre(const GameClient* client);
// Pixels per unit.
float pixelsPerWorldUnit(const GameClient* client);
Vec2 worldToScreen(const GameClient* client, WorldPoint point);

// The escort camera's point: its held follow point, else the freighter of `mission`, else the
// origin when no mission status is held.
WorldPoint cameraFocusPoint(const GameClient* client, const EscortMissionStatusImage* mission);

// Whether the live view may show something at `point`: within the own ship's detection range
// of the ship itself (not of where the live view looks). Always true outside the live view.
bool inLiveViewRange(const GameClient* client, WorldPoint point);

// Where `drawWorldPointCaption` centres its caption: the screen point of `point` moved down by
// `offsetUnits` world units (negative: above).
Vec2 worldPointCaptionAnchor(const GameClient* client, WorldPoint point, float offsetUnits);
void drawWorldPointCaption(GameClient* client, std::string_view text, WorldPoint point,
                           float offsetUnits, const Color& colour);

// The point at fractions (fx, fy) of a rectangle's width and height.
Vec2 rectPointAt(const UiRect& rect, float fx, float fy);

}  // namespace halcyra
