#include "sim/zone_bounds.h"

#include <cmath>

#include "net/zone_layout.h"

namespace halcyra {

ZoneBounds zoneBounds = kOpenZoneBounds;

namespace {

// Angles within this many turns are wrapped by whole-turn steps, as the server wraps them;
// anything larger is first reduced exactly, so the loop never runs long (and ends at all once
// one turn is below the float's resolution).
constexpr float kSteppedTurns = 256;

float wrapAxis(float v, float h, uint8_t wraps) {
    if (!wraps) return v < -h ? -h : (v > h ? h : v);
    if (v < -h) v += 2 * h;
    if (v > h) v -= 2 * h;
    return v;
}

float deltaAxis(float from, float to, float h, uint8_t wraps) {
    float d = to - from;
    if (!wraps) return d;
    if (d > h) d -= 2 * h;
    if (d < -h) d += 2 * h;
    return d;
}

}  // namespace

ZoneBounds zoneBoundsFromLayout(const ZoneLayout& layout) {
    ZoneBounds b;
    b.halfExtentX = layout.halfWidth;
    b.halfExtentY = layout.halfHeight;
    b.wrapX = layout.flags & 1;
    b.wrapY = (layout.flags >> 1) & 1;
    return b;
}

void wrapPosition(const ZoneBounds& bounds, WorldPoint& p) {
    p.x = wrapAxis(p.x, bounds.halfExtentX, bounds.wrapX);
    p.y = wrapAxis(p.y, bounds.halfExtentY, bounds.wrapY);
}

void wrapPosition(WorldPoint& p) {
    wrapPosition(zoneBounds, p);
}

void wrapPositionXY(float& x, float& y) {
    x = wrapAxis(x, zoneBounds.halfExtentX, zoneBounds.wrapX);
    y = wrapAxis(y, zoneBounds.halfExtentY, zoneBounds.wrapY);
}

WorldPoint wrappedDelta(const ZoneBounds& bounds, WorldPoint from, WorldPoint to) {
    return {deltaAxis(from.x, to.x, bounds.halfExtentX, bounds.wrapX),
            deltaAxis(from.y, to.y, bounds.halfExtentY, bounds.wrapY)};
}

WorldPoint wrappedDelta(WorldPoint from, WorldPoint to) {
    return wrappedDelta(zoneBounds, from, to);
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
