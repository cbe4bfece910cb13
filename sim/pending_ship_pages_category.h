#pragma once
// Stand-in for the ship details page's (label, value) list, until the details page is built: the
// category page calls it by its final name.
#include <span>

#include "render/kit/ui_rect.h"
#include "station/ship_overview/ship_stat_list.h"

namespace halcyra {

struct GameClient;

// The rows between the height fractions `top` and `bottom` of `rect`, in one column or two.
void drawLabelValueList(GameClient* client, const UiRect& rect, std::span<const ShipStatRow> rows,
                        float top, float bottom, bool twoColumns);

}  // namespace halcyra
