#pragma once
// The drawing of the zone chart in whichever layout is being drawn (the main window's full
// screen, the companion window's map mode or its top-left cell), and the chart's symbols.
#include <cstdint>

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;
struct LocationEntry;
struct ChartMapRect;

void drawZoneNavChart(GameClient* client);
// One chart symbol, shapes 0-5: diamond, square, ring, rock cluster, ship arrow, the NEXUS.
void drawZoneChartShapes(GameClient* client, Vec2 centre, float size, int32_t shape,
                         const Color& colour);
// One sensor-ring chord, cut to the map; nothing when it misses the map.
void drawClippedChartLine(GameClient* client, const ChartMapRect& map, Vec2 a, Vec2 b);
// The kept part of the segment a-b inside the map (edges included); false when none is.
bool clipChartSegment(const ChartMapRect& map, Vec2& a, Vec2& b);
// The NEXUS at the origin of a surface system.
bool isZoneCentreMarker(const GameClient* client, const LocationEntry& entry);
// The map symbol of an entry and its colour.
int32_t chartMarkerShape(const GameClient* client, const LocationEntry& entry);
Color chartMarkerColour(const GameClient* client, const LocationEntry& entry);

}  // namespace halcyra
