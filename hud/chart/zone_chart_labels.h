#pragma once
// The chart's map captions: the names of the focused and the labelled entries, each set beside
// its marker where it covers the fewest other captions and markers.
#include <cstdint>
#include <span>
#include <vector>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct ChartMapRect;
struct LocationEntry;

// The caption of w x h for the marker at m, `gap` from it: of the six places below and above
// it, pushed into the map, the first with the lowest score (100 for each caption it overlaps,
// 1 for each marker square of side 1.2 gap and for the ship's square).
UiRect placeChartLabel(const ChartMapRect& map, Vec2 marker, float w, float h, float gap,
                       std::span<const UiRect> placed, std::span<const Vec2> markers,
                       const UiRect& shipSquare);

// Step of the chart: places and draws the captions of the list's entries; `hovered` is the
// entry under the mouse, -1 none.
void placeAndDrawChartLabels(GameClient* client, const UiRect& overlay, const ChartMapRect& map,
                             bool full, const std::vector<LocationEntry>& list, int32_t hovered);

}  // namespace halcyra
