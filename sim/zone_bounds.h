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

// Brings a position into the zone axis by axis: a wrapping axis is corrected by one zone width
// at most once per call (callers move by far less per step), a closed axis is clamped.
void wrapPosition(const ZoneBounds& bounds, WorldPoint& position);
void wrapPosition(WorldPoint& position);
void wrapPositionXY(float& x, float& y);

// The shortest offset from `from` to `to`: on a wrapping axis within one half extent when both
// lie inside the zone; a closed axis is the plain difference.
WorldPoint wrappedDelta(const ZoneBounds& bounds, WorldPoint from, WorldPoint to);
WorldPoint wrappedDelta(WorldPoint from, WorldPoint to);

// The angle brought into -pi..pi by whole turns. An angle that is not finite has no direction
// and gives 0.
float wrapAngle(float angle);

}  // namespace halcyra
