#pragma once
// The current zone's extent and the wrap arithmetic every position and angle goes through.
// Every zone is a rectangle centred on the origin; an axis either wraps (leaving on one side
// re-enters on the other) or is closed. Distances and bearings are taken only through
// `wrappedDelta`, so a target just across the seam of a wrapping zone is near.

#include <cstdint>

namespace halcyra {

struct ZoneLayout;

// Angle wraps use these exact 32-bit values, so the flight model, the autopilot and the
// server's replay turn by the same bits.
inline constexpr float kHalfTurn = 3.1415927f;
inline constexpr float kFullTurn = 6.2831855f;

// A position or an offset in Rz.
struct WorldPoint {
    float x = 0;
    float y = 0;
};

struct ZoneBounds {
    float halfExtentX = 2600;
    float halfExtentY = 2600;
    uint8_t wrapX = 1;
    uint8_t wrapY = 1;
};

// The open zone a client shows before and between server zones.
inline constexpr ZoneBounds kOpenZoneBounds{};
// An escort convoy instance: a closed corridor.
inline constexpr ZoneBounds kEscortZoneBounds{25000, 14000, 0, 0};
// The local universe's cave zones: closed, 800 x 450 cells of 120 Rz.
inline constexpr ZoneBounds kCaveZoneBounds{48000, 27000, 0, 0};

// Process-wide: read by everyone, written only when the client enters another zone.
extern ZoneBounds zoneBounds;

// The bounds a server layout describes: its half extents, bit 0 of its flags wrapping x and
// bit 1 wrapping y.
ZoneBounds zoneBoundsFromLayout(const ZoneLayout& layout);

// The wrap arithmetic sits in this header so the hot loops (every shot, mine and contact test
// takes offsets through it many times a frame) pay no call for it.
namespace zone_wrap {

inline float wrapAxis(float v, float h, uint8_t wraps) {
    if (!wraps) return v < -h ? -h : (v > h ? h : v);
    if (v < -h) v += 2 * h;
    if (v > h) v -= 2 * h;
    return v;
}

inline float deltaAxis(float from, float to, float h, uint8_t wraps) {
    float d = to - from;
    if (!wraps) return d;
    if (d > h) d -= 2 * h;
    if (d < -h) d += 2 * h;
    return d;
}

}  // namespace zone_wrap

// Brings a position into the zone axis by axis: a wrapping axis is corrected by one zone width
// at most once per call (callers move by far less per step), a closed axis is clamped.
inline void wrapPosition(const ZoneBounds& bounds, WorldPoint& p) {
    p.x = zone_wrap::wrapAxis(p.x, bounds.halfExtentX, bounds.wrapX);
    p.y = zone_wrap::wrapAxis(p.y, bounds.halfExtentY, bounds.wrapY);
}
inline void wrapPosition(WorldPoint& p) {
    wrapPosition(zoneBounds, p);
}
inline void wrapPositionXY(float& x, float& y) {
    x = zone_wrap::wrapAxis(x, zoneBounds.halfExtentX, zoneBounds.wrapX);
    y = zone_wrap::wrapAxis(y, zoneBounds.halfExtentY, zoneBounds.wrapY);
}

// The shortest offset from `from` to `to`: on a wrapping axis within one half extent when both
// lie inside the zone; a closed axis is the plain difference.
inline WorldPoint wrappedDelta(const ZoneBounds& bounds, WorldPoint from, WorldPoint to) {
    return {zone_wrap::deltaAxis(from.x, to.x, bounds.halfExtentX, bounds.wrapX),
            zone_wrap::deltaAxis(from.y, to.y, bounds.halfExtentY, bounds.wrapY)};
}
inline WorldPoint wrappedDelta(WorldPoint from, WorldPoint to) {
    return wrappedDelta(zoneBounds, from, to);
}

// The angle brought into -pi..pi by whole turns. An angle that is not finite has no direction
// and gives 0.
float wrapAngle(float angle);

}  // namespace halcyra
