#pragma once
// The text lines of the comparison and item data cards. A line's height depends on how its
// text wraps at the card's width, so each line is measured as it is added; heights are
// fractions of the letterbox height, as every rectangle of these cards is.

#include <string>
#include <string_view>
#include <vector>

#include "render/kit/text_overlay.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// What a card binds its line builders to: the client, the letterbox the card lays itself out
// in, and the width (a fraction of the letterbox width) and gap of its text lines.
struct CardTextContext {
    const GameClient* client = nullptr;
    UiRect letterbox;
    float lineWidth = 0.0f;
    float lineGap = 0.0f;
};

struct CardTextLine {
    std::string text;
    Color colour{};
    TextStyle style = TextStyle::Regular12;
    float height = 0.0f;
};

// A body row: one text, or label, value and change as the stat rows fill them.
struct CardTextRow {
    std::string text;
    std::string second;
    std::string third;
    Color colour{};
    float height = 0.0f;
};

// The height of `text` in capitals (unit words kept) wrapped to `widthFraction` of the
// letterbox width, as a fraction of the letterbox height.
float measureFittingTextHeight(const CardTextContext& card, std::string_view text,
                               float widthFraction, TextStyle style);
void addCardTextLine(std::vector<CardTextLine>& lines, const CardTextContext& card,
                     std::string text, const Color& colour, TextStyle style);
// Body rows are measured in the card's small style.
void addCardTextRow(std::vector<CardTextRow>& rows, const CardTextContext& card, std::string text,
                    const Color& colour);

}  // namespace halcyra
