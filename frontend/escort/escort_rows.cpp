/*
 * Gives a row its place, look and label from its number alone. The rectangle comes from the
 * letterbox, escortRowState reads enabling, pointer and press from the client, and the drawing
 * uses both, so hover and picture share one rectangle. Text sizes follow the letterbox height.
 */
#include "frontend/escort/escort_rows.h"

#include "client/game_client.h"
#include "render/ui/button_widget.h"
#include "render/ui/ui_layout.h"
#include "sim/missions/escort_mission.h"

namespace halcyra {

namespace {

constexpr Color kRowLabelEnabled{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kRowLabelDisabled{0.35f, 0.58f, 0.68f, 1.0f};
// The escort screens are laid out for a 900-pixel-high letterbox.
constexpr float kReferenceHeight = 900.0f;

UiRect rowRect(const GameClient* client, int32_t row) {
    return subRect(letterboxRect(client), escortElementRect(row));
}

}  // namespace

uint8_t escortRowState(const GameClient* client, int32_t row) {
    // Tested first, so a disabled row shows neither hover nor press.
    if (!isEscortElementEnabled(client, row)) return 3;
    const UiRect rect = rowRect(client, row);
    const bool hovered = rect.width > 0 && rectContains(rect, static_cast<float>(client->mouseX),
                                                        static_cast<float>(client->mouseY));
    if (!hovered) return 0;
    // A pressed row that the pointer has left falls back to 0 above.
    return client->escortLobbyPressedRow == row ? 2 : 1;
}

void drawEscortLobbyRow(GameClient* client, int32_t row, std::string_view label, bool selected) {
    const UiRect rect = rowRect(client, row);
    if (!(rect.width > 0) || !(rect.height > 0)) return;
    // A letterbox 720 pixels high gives a scale of 0.8.
    const float scale = letterboxRect(client).height / kReferenceHeight;
    const uint8_t state = escortRowState(client, row);
    // The button is drawn without a label; the text follows on the overlay, where a disabled row
    // gets its own dimmer colour.
    drawButton(client, rect, "",
               selected ? ButtonStyle::ChamferedCyan : ButtonStyle::ChamferedSteel,
               static_cast<ButtonState>(state), 0.0f, scale, false, 1.0f, {});
    client->textOverlay.addText(label, rect, TextStyle::Regular16, TextAlign::Centre,
                                state == 3 ? kRowLabelDisabled : kRowLabelEnabled, scale, false);
}

void drawEscortLobbyText(GameClient* client, std::string_view text, const UiRect& fraction,
                         TextStyle style, const Color& colour, bool wrap) {
    const UiRect box = letterboxRect(client);
    client->textOverlay.addText(text, subRect(box, fraction), style, TextAlign::Leading, colour,
                                box.height / kReferenceHeight, wrap);
}

}  // namespace halcyra
