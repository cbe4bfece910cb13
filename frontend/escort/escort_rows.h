#pragma once
// The escort screens' one row widget and text routine: the lobby, the mission's result and
// upgrade panels and the convoy HUD's upgrade button all draw their rows here, so a row looks,
// enables and presses alike wherever it shows. Rows are numbered as `escortElementRect` numbers
// them, in fractions of the letterboxed 16:9 area.
#include <cstdint>
#include <string_view>

#include "render/kit/text_overlay.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The look a row takes: 3 disabled, 2 pressed (the row under a left press and the pointer), 1
// under the pointer, else 0.
uint8_t escortRowState(const GameClient* client, int32_t row);

void drawEscortLobbyRow(GameClient* client, int32_t row, std::string_view label, bool selected);

// `fraction` is a rectangle in fractions of the letterboxed area; the text is leading-aligned.
void drawEscortLobbyText(GameClient* client, std::string_view text, const UiRect& fraction,
                         TextStyle style, const Color& colour, bool wrap);

}  // namespace halcyra
