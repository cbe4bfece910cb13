#include "sim/zones/zone_bounds.h"

#include <cmath>

#include "net/messages/zone_layout.h"

namespace halcyra {

ZoneBounds zoneBounds = kOpenZoneBounds;

namespace {

// Angles within this many turns are wrapped by whole-turn steps, as the server wraps them;
// anything larger is first reduced exactly, so the loop never runs long (and ends at all once
// one turn is below the float's resolution).
constexpr float kSteppedTurns = 256;

}  // namespace

ZoneBounds zoneBoundsFromLayout(const ZoneLayout& layout) {
    ZoneBounds b;
    b.halfExtentX = layout.halfWidth;
    b.halfExtentY = layout.halfHeight;
    b.wrapX = layout.flags & 1;
    b.wrapY = (layout.flags >> 1) & 1;
    return b;
}

float wrapAngle(float a) {
    if (!std::isfinite(a)) return 0.0f;
    if (std::fabs(a) > kSteppedTurns * kFullTurn) a = std::remainder(a, kFullTurn);
    while (a > kHalfTurn)
        a -= kFullTurn;
    while (a < -kHalfTurn)
        a += kFullTurn;
    return a;
}

}  // namespace halcyra
