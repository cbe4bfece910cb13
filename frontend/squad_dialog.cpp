/*
 * Runs the squad number dialog, from opening at the Nexus to a save request or a cancel. Opening
 * loads the current number into the text field, typed characters edit it, and drawing reads the
 * same client fields each frame. A button acts on release, and only over the button that took the
 * press, so pressedSquadButton carries the state between the two events. A value of -1 there means
 * no button is held.
 */
#include "frontend/squad_dialog.h"

#include <array>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/panel_rects.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/number_format.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"

namespace halcyra {

namespace {

constexpr float kRefusalNoticeSeconds = 3.0f;
constexpr uint32_t kEnter = 13;
constexpr Color kFill{0.025f, 0.035f, 0.048f, 1.0f};
constexpr Color kOutline{0.4f, 0.44f, 0.48f, 0.48f};
constexpr Color kTitle{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoft{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kStatus{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kStatusError{1.0f, 0.32f, 0.22f, 1.0f};
// Fractions of the dialog rectangle, indexed by button number: 0 saves, 1 cancels. In a dialog 500
// wide they span 30 to 240 and 260 to 470, leaving equal side margins.
constexpr std::array<RectFraction, 2> kButtons = {{
    {0.06f, 0.79f, 0.42f, 0.145f},
    {0.52f, 0.79f, 0.42f, 0.145f},
}};

// The pressed look shows only while the pointer is over the held button. Dragging off it returns
// it to normal, and the other button then shows hover.
ButtonState squadButtonState(const GameClient* client, int32_t button, float x, float y) {
    if (hitSquadDialogButton(client, x, y) != button) return ButtonState::Normal;
    return client->pressedSquadButton == button ? ButtonState::Pressed : ButtonState::Hover;
}

}  // namespace

void openSquadDialog(GameClient* client) {
    // A refusal returns before any dialog field changes, so it leaves the dialog's state as it
    // was.
    if (!client->docked || !isDockedAtNexus(client)) {
        postNotice(client, "SQUAD CHANGES REQUIRE FULL NEXUS DOCKING", kRefusalNoticeSeconds);
        return;
    }
    // Reloaded on every opening, so digits typed before a cancel do not come back.
    client->squadNumberText = formatFourDigits(client->network.ownSquadNumber());
    client->squadEditText.clear();
    TextFieldSpec& field = client->squadNumberField;
    field.invalid = 0;
    // A disabled or locked field is not given the focus, though the dialog still opens.
    if (field.enabled && !field.locked) field.focused = 1;
    client->pressedSquadButton = -1;
    client->squadDialogOpen = 1;
}

void closeSquadDialog(GameClient* client) {
    client->squadDialogOpen = 0;
    client->squadNumberField.focused = 0;
    client->squadNumberField.invalid = 0;
    client->pressedSquadButton = -1;
    client->squadEditText.clear();
}

void drawSquadDialog(GameClient* client) {
    if (!client->squadDialogOpen) return;
    const UiRect D = squadDialogRect(client);
    const UiRect L = letterboxRect(client);
    // Flushes what was queued earlier so the panel covers it. The second flush, after the outline,
    // does the same for the panel so the text lands on top.
    flushAllLayers(client);
    const std::array<Vec2, 4> corners = {
        {{D.x, D.y}, {D.x + D.width, D.y}, {D.x + D.width, D.y + D.height}, {D.x, D.y + D.height}}};
    drawPolygon2D(client, corners, kFill, 0.0f);
    drawPolygon2D(client, corners, kOutline, 1.0f);
    flushAllLayers(client);

    drawTextInRect(client, "SQUADRON", D, {0.04f, 0.045f, 0.92f, 0.12f}, TextStyle::Bold26, kTitle,
                   TextAlign::Centre, false);
    // The two hex escapes are the UTF-8 bytes of a middle dot. The space after them ends the
    // second escape, which would otherwise take in following hex digits.
    drawTextInRect(client, "Pilot membership \xC2\xB7 shared across all your ships", D,
                   {0.04f, 0.18f, 0.92f, 0.095f}, TextStyle::Regular14, kSoft, TextAlign::Centre,
                   false);
    const float mx = static_cast<float>(client->mouseX);
    const float my = static_cast<float>(client->mouseY);
    drawTextField(client, subRect(D, RectFraction{0.06f, 0.37f, 0.38f, 0.17f}), "SQUAD NUMBER",
                  client->squadNumberText, client->squadNumberField,
                  hitSquadNumberField(client, mx, my), L.height, {});
    drawTextInRect(client, "0000 = SOLO\nMatch your Squad's four digits", D,
                   {0.51f, 0.32f, 0.43f, 0.24f}, TextStyle::Regular14, kSoft, TextAlign::Leading,
                   true);
    // The flag changes only the colour; the wording comes from squadEditText, or from the default
    // line when that is empty.
    const bool error = client->squadNumberField.invalid != 0;
    const std::string_view status = client->squadEditText.empty()
                                        ? "Squad protection and chat follow you across Layers."
                                        : std::string_view(client->squadEditText);
    drawTextInRect(client, status, D, {0.06f, 0.6f, 0.88f, 0.12f}, TextStyle::Regular14,
                   error ? kStatusError : kStatus, TextAlign::Centre, true);
    drawButton(client, subRect(D, kButtons[0]), "SAVE SQUAD", ButtonStyle::ChamferedCyan,
               squadButtonState(client, 0, mx, my), L.height, 0.0f, true, 1.0f, {});
    drawButton(client, subRect(D, kButtons[1]), "CANCEL", ButtonStyle::ChamferedSteel,
               squadButtonState(client, 1, mx, my), L.height, 0.0f, true, 1.0f, {});
}

// A miss returns false and leaves the stored button unchanged, so the caller can pass the click
// on.
bool pressSquadDialogButton(GameClient* client, float x, float y) {
    const int32_t button = hitSquadDialogButton(client, x, y);
    if (button < 0) return false;
    client->pressedSquadButton = button;
    return true;
}

void releaseSquadDialogButton(GameClient* client, float x, float y) {
    const int32_t pressed = client->pressedSquadButton;
    // Reset before any test, so a release anywhere ends the hold, whether or not it triggers an
    // action.
    client->pressedSquadButton = -1;
    if (pressed < 0 || pressed != hitSquadDialogButton(client, x, y)) return;
    if (pressed == 0)
        requestSquadChange(client);
    else
        closeSquadDialog(client);
}

void squadDialogCharacter(GameClient* client, uint32_t character) {
    // Leaves before the clear below, so pressing Enter keeps a status message on screen.
    if (character == kEnter) return;
    client->squadEditText.clear();
    const bool digit = character >= '0' && character <= '9';
    // Code 8 is Backspace. Another character, such as a letter, has already cleared the status
    // line but does not reach the number.
    if (character == 8 || digit)
        editTextField(client->squadNumberField, client->squadNumberText, character);
}

}  // namespace halcyra
