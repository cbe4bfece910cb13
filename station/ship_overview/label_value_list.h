#pragma once
// The (label, value) list of the ship pages: rows down one column or two, each label at the left
// of its row and its value set against the row's right edge.
#include <cstdint>
#include <span>

#include "render/kit/ui_rect.h"
#include "station/ship_overview/ship_stat_list.h"

namespace halcyra {

struct GameClient;

struct LabelValueRowRects {
    UiRect label;
    UiRect value;
};

// Where row `index` of `count` rows lies in `rect`, the rows spread from the height fraction
// `top` to `bottom`; with two columns the first half (rounded up) fills the left one.
LabelValueRowRects labelValueRowRects(const UiRect& rect, int32_t count, int32_t index, float top,
                                      float bottom, bool twoColumns);

void drawLabelValueList(GameClient* client, const UiRect& rect, std::span<const ShipStatRow> rows,
                        float top, float bottom, bool twoColumns);

}  // namespace halcyra
