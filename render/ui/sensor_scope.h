#pragma once
// The circular sensor scope of the flight HUD: the camera centre's surroundings out to the
// active ship's detection range (in an escort instance the padded half-diagonal of the view),
// drawn as overlay shapes clipped to a circle and recomputed every frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// Where the scope lies this frame and how it maps the world: the centre c and radius R in
// pixels, the world point at its centre, and pixels per unit (the same on both axes).
struct ScopeGeometry {
    UiRect rect;
    Vec2 centre;
    float radius = 0.0f;
    WorldPoint focus;
    float range = 0.0f;
    float scale = 0.0f;
};
ScopeGeometry scopeGeometry(const GameClient* client);
Vec2 scopeOffset(const ScopeGeometry& scope, WorldPoint point);
Vec2 scopePoint(const ScopeGeometry& scope, WorldPoint point);
// Within R - 6 pixels of the centre.
bool insideScope(const ScopeGeometry& scope, WorldPoint point);

inline constexpr uint8_t kScopeChasing = 0x02;
inline constexpr uint8_t kScopeElite = 0x08;
inline constexpr uint8_t kScopeSpecialist = 0x10;

// The faction alert over the scope: "FACTION ALERT  m:ss" of the whole seconds left, rounded up.
// Writes into `out` (at least 32 bytes).
void formatFactionAlert(float seconds, char* out, size_t size);

void drawSensorScope(GameClient* client);
void drawScopeContact(GameClient* client, const ScopeGeometry& scope, WorldPoint point,
                      uint8_t flags, uint32_t contactId);
void drawScopeCell(GameClient* client, const ScopeGeometry& scope, Vec2 point, float width,
                   float height, const Color& colour);
void drawScopeSites(GameClient* client, const ScopeGeometry& scope, bool outlinePass);
// The zone's solid raster cells near the focus, each as `drawScopeCell` would draw it.
void drawScopeTerrain(GameClient* client, const ScopeGeometry& scope);

// The mean of the cached region triangles' points nearest to the scope centre, of those within
// `limit` pixels of it, in scope pixels; not found when none is.
struct ScopeAreaPoint {
    Vec2 point{0.0f, 0.0f};
    bool found = false;
};
ScopeAreaPoint findScopeAreaPoint(const GameClient* client, const ScopeGeometry& scope,
                                  float limit);
// The pointer on the scope rim toward a unit direction, and the zone area's caption kept inside
// the scope near a scope point.
void drawDirectionPointer(GameClient* client, Vec2 direction);
void drawAreaCaption(GameClient* client, Vec2 point);

// The part of an axis-aligned cell centred on `point` that lies inside the 48-gon inscribed in
// the circle of `limit` around `centre`, written to `out` (cleared first).
void clipScopeCell(Vec2 centre, float limit, Vec2 point, float width, float height,
                   std::vector<Vec2>* out);

}  // namespace halcyra
