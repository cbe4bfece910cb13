#pragma once
// Where the zone ends, drawn over the world: the closed rectangle of an escort instance as a solid
// frame just inside its half extents, and the wrap seams of a wrapping zone as dashed lines where
// they cross the screen.
#include "render/kit/triangle_batch.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// One dash of a dashed path, as distances in pixels from the path's start.
struct DashSpan {
    float from;
    float to;
};
// How many dashes a path of `length` pixels holds; none when it is shorter than a pixel.
int dashCount(float length);
// Dash `index` of such a path, the last one cut at its end.
DashSpan dashSpan(float length, int index);

// The lines of the zone's edge on a screen of `width` x `height` pixels that looks at `centre`
// with `scale` pixels per unit, in the order they are drawn.
struct ZoneEdgeLine {
    Vec2 from;
    Vec2 to;
};
struct ZoneEdgeLines {
    ZoneEdgeLine lines[4];
    int count = 0;
    bool dashed = false;  // the seams of a wrapping zone; the escort frame is solid
};
ZoneEdgeLines zoneEdgeLines(const ZoneBounds& bounds, bool escortInstance, WorldPoint centre,
                            float scale, float width, float height);

// Dashes from `a` to `b` (client pixels) into the client's geometry batch.
void drawDashedPath(GameClient* client, Vec2 a, Vec2 b, const Color& colour, float width);

void drawZoneEdges(GameClient* client);

}  // namespace halcyra
