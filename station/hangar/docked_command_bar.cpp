/*
 * Draws the bottom row of docked commands, taking visibility, rectangles and enabled state from
 * the dock button rules. Each control shown gets a state from the pointer and a label, and the
 * squad label is rebuilt from the current squad number on each draw.
 */
#include "station/hangar/docked_command_bar.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/game_client.h"
#include "render/ui/button_widget.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "sim/travel/dock_buttons.h"

namespace halcyra {

namespace {

// These are control ids, not positions. An id added here gets the LOG OUT label unless the label
// choice below is extended.
constexpr std::array<int32_t, 3> kBarControls = {0, 1, 3};
constexpr std::string_view kUndockLabel = "D  UNDOCK";
constexpr std::string_view kLogOutLabel = "L  LOG OUT";
constexpr std::string_view kSquadLabel = "SQUAD ";
constexpr float kSixteenByNine = 1.7777778f;
constexpr float kReferenceHeight = 900.0f;

}  // namespace

void drawDockedCommandBar(GameClient* client) {
    if (!dockCommandBarShown(client)) return;
    static std::string squad;
    const UiRect box = letterboxRect(client);
    // A box narrower than 16:9 shrinks the text: 1600 by 900 gives 900, but 1000 by 900 gives
    // 562.5, a button scale of 0.625.
    const float textHeight = std::min(box.height, box.width / kSixteenByNine);
    for (int32_t control : kBarControls) {
        if (!dockCommandBarControlShown(client, control)) continue;
        const UiRect r = dockCommandBarRect(client, control);
        const bool over = pointerIn(client, r);
        // Disabled comes before any pointer state, and a held button looks pressed just while the
        // pointer is still over it.
        const ButtonState state = !dockCommandBarButtonEnabled(client, control)
                                      ? ButtonState::Disabled
                                  : over && client->dockBarPressed == control ? ButtonState::Pressed
                                  : over                                      ? ButtonState::Hover
                                                                              : ButtonState::Normal;
        std::string_view label = control == 0 ? kUndockLabel : kLogOutLabel;
        if (control == 3) {
            // The label is a view into this static string, so the text must stay untouched until
            // the button is drawn.
            squad.assign(kSquadLabel);
            squad.append(formatFourDigits(client->network.ownSquadNumber()));
            label = squad;
        }
        drawButton(client, r, label, ButtonStyle::ChamferedSteel, state, textHeight,
                   textHeight / kReferenceHeight, true, 1.0f, {});
    }
}

}  // namespace halcyra
