/*
 * Measures wrapped card text and appends it, with its height, to the caller's lists. Both builders
 * go through measureFittingTextHeight, so a stored height is the wrapped text plus the card's line
 * gap.
 */
#include "station/items/card_text.h"

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

constexpr TextStyle kCardRowStyle = TextStyle::Regular12;

}  // namespace

float measureFittingTextHeight(const CardTextContext& card, std::string_view text,
                               float widthFraction, TextStyle style) {
    // A letterbox without height would make the division below meaningless, so the text counts as
    // 0 high.
    if (!(card.letterbox.height > 0.0f)) return 0.0f;
    thread_local std::string upper;  // keeps its capacity: cards measure every frame
    uppercaseKeepingUnits(text, &upper);
    const float height = card.client->textOverlay.measureWrappedHeight(
        upper, widthFraction * card.letterbox.width, style, uiScale(card.client));
    return height / card.letterbox.height;
}

void addCardTextLine(std::vector<CardTextLine>& lines, const CardTextContext& card,
                     std::string text, const Color& colour, TextStyle style) {
    // Measured before the text is moved away. Text 30 high in a letterbox of 600 gives 0.05; a gap
    // of 0.01 makes it 0.06.
    const float height = measureFittingTextHeight(card, text, card.lineWidth, style) + card.lineGap;
    lines.push_back({std::move(text), colour, style, height});
}

void addCardTextRow(std::vector<CardTextRow>& rows, const CardTextContext& card, std::string text,
                    const Color& colour) {
    const float height =
        measureFittingTextHeight(card, text, card.lineWidth, kCardRowStyle) + card.lineGap;
    rows.push_back({std::move(text), {}, {}, colour, height});
}

}  // namespace halcyra
