/*
 * Lays out label and value pairs in one or two columns, filled top to bottom, with a row pitch
 * that makes the longest column span the band from top to bottom.
 */
#include "sim/pending_ship_pages_category.h"

#include <algorithm>

#include "render/text_helpers.h"

namespace halcyra {

void drawLabelValueList(GameClient* client, const UiRect& rect, std::span<const ShipStatRow> rows,
                        float top, float bottom, bool twoColumns) {
    const auto n = static_cast<int32_t>(rows.size());
    if (n == 0) return;
    // Rounded up so the first column takes the odd row: 5 rows split into 3 and 2.
    const int32_t perColumn = twoColumns ? (n + 1) / 2 : n;
    const int32_t f = std::max(perColumn, 1);
    const float pitch = (bottom - top) / static_cast<float>(f);
    // The text box takes 93% of the pitch, leaving a gap before the next row.
    const float h = rect.height * pitch * 0.93f;
    const float columnWidth = (twoColumns ? 0.49f : 1.0f) * rect.width;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = twoColumns ? i / perColumn : 0;
        // The second column starts at 51% and is 49% wide, so 2% of the width separates the two.
        const float x = rect.x + 0.51f * static_cast<float>(k) * rect.width;
        // Of 5 rows in two columns, i = 4 gives k = 1 and 4 % 3 = 1: the right column's second
        // row.
        const float y = rect.y + rect.height * (top + static_cast<float>(i % f) * pitch);
        const ShipStatRow& row = rows[static_cast<size_t>(i)];
        drawTextInRect(client, row.label, {x + 0.02f * columnWidth, y, 0.6f * columnWidth, h},
                       {0, 0, 1, 1}, TextStyle::Regular12, {0.58f, 0.88f, 0.92f, 1.0f},
                       TextAlign::Leading, true);
        drawTextInRect(client, row.value, {x + 0.62f * columnWidth, y, 0.36f * columnWidth, h},
                       {0, 0, 1, 1}, TextStyle::Regular12, {0.85f, 1.0f, 1.0f, 1.0f},
                       TextAlign::Trailing, true);
    }
}

}  // namespace halcyra
