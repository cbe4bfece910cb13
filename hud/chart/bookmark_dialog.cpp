/*
 * Draws the modal window in which a pilot names a bookmark, from its panel to its two buttons. It
 * reads the name, the text field's state and the selected slot from the client and changes none of
 * them. What the chart has queued is flushed first, then each piece is drawn over the one before.
 * Rectangles come from the dialog's own rectangle, and the buttons take theirs by code.
 */
#include "hud/chart/bookmark_dialog.h"

#include <array>
#include <cmath>
#include <string_view>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

// Positions are fractions of the dialog's rectangle, except fieldText, which is a fraction of the
// input field.
struct DialogLook {
    Color panelFill{0.018f, 0.02f, 0.023f, 0.97f};
    Color panelOutline{0.45f, 0.72f, 0.82f, 1.0f};
    Color text{0.85f, 1.0f, 1.0f, 1.0f};
    Color fieldFill{0.025f, 0.1f, 0.15f, 0.98f};
    Color hint{0.42f, 0.65f, 0.74f, 1.0f};
    Color hintRefused{1.0f, 0.32f, 0.22f, 1.0f};
    float outlineWidth = 1.0f;
    RectFraction title{0.06f, 0.07f, 0.88f, 0.18f};
    UiRect field{0.06f, 0.31f, 0.88f, 0.25f};
    RectFraction fieldText{0.025f, 0.0f, 0.95f, 1.0f};
    RectFraction hintLine{0.06f, 0.58f, 0.88f, 0.1f};
    // The caret blinks once a second and shows for this part of it.
    float caretShownSeconds = 0.6f;
};
constexpr DialogLook kLook;

// The name as typed, then the caret while it shows; long enough for the longest name.
constexpr size_t kFieldTextBytes = 40;

// An unfocused or locked field shows no caret. Otherwise the fractional part of the clock decides:
// at 12.3 seconds the caret shows, at 12.7 it is hidden.
bool caretShown(const GameClient* client) {
    const TextFieldSpec& field = client->chartTextField;
    if (!field.focused || field.locked) return false;
    const float clock = client->clientClock;
    return clock - std::floor(clock) < kLook.caretShownSeconds;
}

// The copy stops at 39 bytes, which keeps the last one free for the caret. The view points into
// `out` and carries no terminator, so it must be used while that array lives. A masked field shows
// one star per byte.
std::string_view fieldLine(const GameClient* client, std::array<char, kFieldTextBytes>& out) {
    const std::string& name = client->bookmarkNameText;
    size_t n = 0;
    for (; n < name.size() && n + 1 < out.size(); ++n)
        out[n] = client->chartTextField.masked ? '*' : name[n];
    if (caretShown(client)) out[n++] = '|';
    return {out.data(), n};
}

// The hover look is worked out from the same rectangle the button is drawn in.
void drawDialogButton(GameClient* client, int32_t code, std::string_view label) {
    const UiRect r = bookmarkDialogButtonRect(client, code);
    drawButton(client, r, label, ButtonStyle::FlatRow,
               pointerIn(client, r) ? ButtonState::Hover : ButtonState::Normal, 0.0f,
               uiScale(client), true, 1.0f, {});
}

}  // namespace

void drawBookmarkDialog(GameClient* client) {
    if (!client->bookmarkDialogOpen) return;
    // The dialog covers what the chart has queued so far.
    flushAllLayers(client);
    const UiRect D = bookmarkDialogRect(client);
    drawRectOutline2D(client, D, kLook.panelFill, 0.0f);
    drawRectOutline2D(client, D, kLook.panelOutline, kLook.outlineWidth);
    // A negative slot means a new bookmark is being saved; slot 0 is already an existing one and
    // gets the rename title.
    drawTextInRect(
        client, client->selectedBookmarkSlot < 0 ? "SAVE COORDINATE BOOKMARK" : "RENAME BOOKMARK",
        D, kLook.title, TextStyle::Semibold14, kLook.text, TextAlign::Leading, false);
    // The field's pixel rectangle becomes the base for the typed text, so moving the field moves
    // its text too.
    const UiRect F = subRect(D, kLook.field);
    drawRectOutline2D(client, F, kLook.fieldFill, 0.0f);
    std::array<char, kFieldTextBytes> line;
    drawTextShrunkToFit(client, fieldLine(client, line), F, kLook.fieldText, TextStyle::Regular16,
                        kLook.text, TextAlign::Leading);
    // The refusal takes the place of the usual hint on the same line, in the warning colour.
    const bool refused = client->bookmarkNameEmpty != 0;
    drawTextInRect(client, refused ? "Enter a name" : "Pilot account · up to 32 characters", D,
                   kLook.hintLine, TextStyle::Regular12, refused ? kLook.hintRefused : kLook.hint,
                   TextAlign::Leading, false);
    drawDialogButton(client, kChartDialogSave, "SAVE");
    drawDialogButton(client, kChartDialogCancel, "CANCEL");
}

}  // namespace halcyra
