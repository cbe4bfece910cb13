#pragma once
// The chart's map layer: the unsurveyed cells, the zone's region and its raster cells. It can hold
// tens of thousands of cells, yet it changes only when the survey, the layout or the map's place
// does, so it is drawn once into a picture and from then on only composited.
#include "hud/chart/zone_chart.h"

namespace halcyra {

struct GameClient;
struct ZoneLayout;

// Draws the layer over what the chart drew so far and under what it draws next. `charted` says
// whether the layout carries a survey mask whose uncharted cells are shaded.
void drawChartMapLayer(GameClient* client, const ChartMapRect& map, const ZoneLayout& layout,
                       bool charted);

}  // namespace halcyra
