/*
 * Lays out label and value pairs in evenly spaced rows and draws them. The placement is a pure
 * calculation from the rectangle, the row count and the row's index, and the drawing loop asks it
 * for each row in turn before writing the two texts. Since the pitch follows from the row count, a
 * longer list gets thinner rows instead of running past the bottom.
 */
#include "station/ship_overview/label_value_list.h"
#include "station/ship_overview/ship_page_ink.h"

#include <algorithm>

#include "render/ui/text_helpers.h"

namespace halcyra {

namespace {

constexpr float kRowFill = 0.93f;  // of the row pitch; the rest keeps neighbouring rows apart
constexpr float kColumnStep = 0.51f;
constexpr float kTwoColumnWidth = 0.49f;
constexpr float kLabelInset = 0.02f;
constexpr float kLabelWidth = 0.6f;
constexpr float kValueLeft = 0.62f;
constexpr float kValueWidth = 0.36f;
constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace

LabelValueRowRects labelValueRowRects(const UiRect& rect, int32_t count, int32_t index, float top,
                                      float bottom, bool twoColumns) {
    const int32_t perColumn = twoColumns ? (count + 1) / 2 : count;
    // An empty list would otherwise divide by zero here and in the column and row arithmetic
    // below.
    const int32_t f = std::max(perColumn, 1);
    const float pitch = (bottom - top) / static_cast<float>(f);
    const float height = rect.height * pitch * kRowFill;
    // Seven rows in two columns make four per column, so row 5 falls in column 1 at place 1; from
    // 0.3 to 0.97 the pitch is 0.1675 and it starts at 0.4675.
    const int32_t column = twoColumns ? index / f : 0;
    const float columnWidth = twoColumns ? kTwoColumnWidth * rect.width : rect.width;
    const float left = rect.x + kColumnStep * static_cast<float>(column) * rect.width;
    const float y = rect.y + rect.height * (top + static_cast<float>(index % f) * pitch);
    return {{left + kLabelInset * columnWidth, y, kLabelWidth * columnWidth, height},
            {left + kValueLeft * columnWidth, y, kValueWidth * columnWidth, height}};
}

void drawLabelValueList(GameClient* client, const UiRect& rect, std::span<const ShipStatRow> rows,
                        float top, float bottom, bool twoColumns) {
    const auto count = static_cast<int32_t>(rows.size());
    for (int32_t i = 0; i < count; ++i) {
        const ShipStatRow& row = rows[static_cast<size_t>(i)];
        const LabelValueRowRects r = labelValueRowRects(rect, count, i, top, bottom, twoColumns);
        drawTextInRect(client, row.label, r.label, kWhole, TextStyle::Regular12, kShipPageLabel,
                       TextAlign::Leading, true);
        drawTextInRect(client, row.value, r.value, kWhole, TextStyle::Regular12, kShipPageValue,
                       TextAlign::Trailing, true);
    }
}

}  // namespace halcyra
