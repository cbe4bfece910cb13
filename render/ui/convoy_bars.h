#pragma once
// The two bar widgets of the escort convoy HUD: a named stat bar inside a panel, and the small
// progress bar drawn under a convoy marker.

#include <string_view>

#include "render/kit/text_line.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The bar's text: the name, two blanks, the value rounded up, " / " and the maximum truncated
// (a value that is no number counts as 0).
using ConvoyStatBarText = TextLine<48>;
ConvoyStatBarText convoyStatBarText(std::string_view name, float value, float maximum);

// A bar across `panel` at `row` (a fraction of its height) filled to value / maximum, a maximum
// below 1 counting as 1, with its text over it in `colour`.
void drawConvoyStatBar(GameClient* client, const UiRect& panel, std::string_view name, float value,
                       float maximum, float row, const Color& colour);

// What the progress bar shows: the fraction filled, and whether it fell back to the second pair
// (whose colour then tells how much is left).
struct EscortProgressFill {
    float fraction = 0;
    bool secondary = false;
    Color colour{};
};
EscortProgressFill escortProgressFill(float value, float maximum, float fallbackValue,
                                      float fallbackMaximum);

// A bar `width` pixels wide centred on `point`: the first pair while its maximum is above 0 and
// its value above 0.5, else the fallback pair.
void drawEscortProgressBar(GameClient* client, Vec2 point, float value, float maximum,
                           float fallbackValue, float fallbackMaximum, float width);

}  // namespace halcyra
