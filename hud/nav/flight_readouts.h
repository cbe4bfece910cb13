#pragma once
// The own ship as the pilot sees it: the point the camera follows, the heading shown on the
// dials, compass degrees turned into screen angles and the north mark over a heading dial. The
// shown pose is the simulated one plus the correction offset, so the view stays smooth while the
// server corrects the ship.

#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// The own position plus the correction offset; on each axis that wraps, brought into the zone.
// Axes that do not wrap are left as they are.
WorldPoint cameraCentre(const GameClient* client);
// The own heading plus the correction's angle, in -pi..pi.
float displayHeading(const GameClient* client);
// Compass degrees (0 north, 90 east) as a screen angle: 0 along +x, north up at -pi/2.
float compassDegreesToRadians(float degrees);

// "0°" over a heading dial's north: the "0" fitted into the box, centred, and the degree sign
// after it, so that the digit alone marks the middle.
void drawDegreeMark(GameClient* client, const UiRect& box);

}  // namespace halcyra
