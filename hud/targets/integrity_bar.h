#pragma once
// The shield ring and hull bar over the selected target in the world, coloured by how much hull
// it has left.
#include <cstdint>
#include <optional>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// What the ring and bar of a target look like: its screen rectangle `target`, the HUD unit, and
// its shield and hull percentages (above 100: no reading).
struct IntegrityBarGeometry {
    bool ring = false;  // a shield reading: the ring is drawn
    Vec2 centre;
    float ringRadius = 0;
    float ringWidth = 0;
    float shieldFraction = 0;
    UiRect bar;
    bool fill = false;  // some hull left to show
    UiRect fillRect;
    Color fillColour;
};
// None without a hull reading.
std::optional<IntegrityBarGeometry> integrityBarGeometry(const UiRect& target, float hudUnit,
                                                         uint8_t shieldPercent,
                                                         uint8_t hullPercent);

void drawIntegrityBar(GameClient* client);

}  // namespace halcyra
