/*
 * Carries out what a released HUD control asks for, and moves the login screen's text focus. A
 * release counts only on the control held in pressedHudControl; its code then goes to the pilot
 * guide first, next to the module button range, and last to the switch of single controls. The
 * branches set panel state on the client or pass the request on to the function that handles it.
 */
#include "shell/routing/hud_control_actions.h"

#include <algorithm>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/login_panel.h"
#include "hud/astronav/astronav_rules.h"
#include "hud/chart/location_list.h"
#include "hud/flight_hud_controls.h"
#include "hud/nav/travel_gates.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "shell/companion/companion_display.h"
#include "shell/routing/hotkey_rebind.h"
#include "shell/routing/key_commands.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "sim/commands/station_commands.h"
#include "sim/modules/module_activation.h"
#include "sim/notices.h"
#include "station/hangar/shipyard_layout.h"
#include "station/slot_chooser/slot_chooser.h"

namespace halcyra {
namespace {

// Module buttons end just below 400, where the docked list codes begin.
constexpr int32_t kLastModuleButton = 399;
constexpr float kRefusalSeconds = 3.0f;

void systemFeedControl(GameClient* client, float x, float y) {
    if (!systemFeedAvailable(client)) {
        // An unavailable feed is also marked closed, so it does not come back open later.
        client->systemFeedOpened = 0;
        return;
    }
    if (!rectContains(systemFeedCollapsedRect(client), x, y)) return;
    // An opened feed and a running show timer both count as showing: a click ends both, and opens
    // the feed only when neither holds.
    if (client->systemFeedOpened || client->systemFeedShowTimer > 0) {
        client->systemFeedOpened = 0;
        client->systemFeedShowTimer = 0;
    } else {
        client->systemFeedOpened = 1;
    }
}

// The rift escape button sits under the top-left panel; its place follows the window's 16:9 scale.
bool insideRiftEscapeButton(const GameClient* client, float x, float y) {
    // The scale is the smaller of the height and 9/16 of the width, but at least 1. A 1600 by 1200
    // window gives 900, so `panel` is 432 and the button starts at 16.2 across and about 62.9
    // down.
    const float s = std::max(1.0f, std::min(static_cast<float>(client->clientWidth) * 9.0f / 16.0f,
                                            static_cast<float>(client->clientHeight)));
    const float panel = 0.48f * s;
    const UiRect button{0.018f * s, 0.018f * s + 0.108f * panel, 0.23f * panel, 0.09f * panel};
    return rectContains(button, x, y);
}

void moduleButton(GameClient* client, int32_t slot) {
    const int32_t slots = std::min<int32_t>(shipClass(client->activeShipClass).slotCount,
                                            static_cast<int32_t>(kModuleSlotCount));
    // Button codes can reach past the active hull's slots, so such a slot is ignored. The caller's
    // range check keeps `slot` from being negative.
    if (slot >= slots) return;
    const uint8_t k = client->moduleSlots[static_cast<size_t>(slot)].kind;
    // Weapons fire, ability modules and mining lasers activate, and other kinds ignore the button.
    if (isWeaponKind(k))
        fireOwnWeaponSlot(client, slot);
    else if (isAbilityModuleKind(k) || k == kind::MiningLasers)
        activateModuleSlot(client, slot);
}

void chooseChannel(GameClient* client, uint8_t channel) {
    client->chatChannel = channel;
    client->commsChannelMenuOpen = 0;
}

}  // namespace

void runFlightHudControl(GameClient* client, int32_t code, float x, float y) {
    if (runHotkeyGuideControl(client, code)) return;
    if (code >= kHudFirstModuleButton && code <= kLastModuleButton) {
        moduleButton(client, code - kHudFirstModuleButton);
        return;
    }
    switch (code) {
        case 0:
            openZoneMap(client);
            break;
        case 1:
            systemFeedControl(client, x, y);
            break;
        case 2:
            // The code alone is not enough: escape must be possible at this moment and the pointer
            // must be inside the button's own rectangle.
            if (canEscapeRift(client) && insideRiftEscapeButton(client, x, y)) {
                client->systemFeedOpened = 0;
                openAstronav(client);
            }
            break;
        case 3:
            promptRebindModule(client);
            break;
        case 4:
            client->commsChannelMenuOpen = client->commsChannelMenuOpen ? 0 : 1;
            break;
        case 5:
        case 6:
            // Codes 5 and 6 choose channels 0 and 1; channel 2 has its own code 9 because it needs
            // a squad.
            chooseChannel(client, static_cast<uint8_t>(code - 5));
            break;
        case 9:
            if (client->squadNumber == 0) {
                postNotice(client, "JOIN A SQUAD AT THE FORGE FIRST", kRefusalSeconds);
            } else {
                chooseChannel(client, 2);
            }
            break;
        case 20:
            requestDock(client);
            break;
        case 23:
            toggleShields(client);
            break;
        case 25:
            client->activePilotsOpen = 1;
            break;
        case 26:
            openCommsInput(client);
            client->commsChannelMenuOpen = 0;
            break;
        case 27:
            toggleCompanionDisplay(client);
            break;
        case 29:
            if (isZoneMapAvailable(client)) openZoneMap(client);
            break;
        case 400:
        case 401:
            // Codes 400 and 401 become choices 0 and 1, and the list edit index is reset along
            // with the choice.
            client->dockedListChoice = code - 400;
            client->listEditIndex = -1;
            break;
        case 410:
        case 411:
        case 412:
            // Codes 410 to 412 become groups 0 to 2.
            selectShipyardGroup(client, code - 410);
            break;
        default:
            break;
    }
}

void releaseFlightHudControl(GameClient* client, float x, float y) {
    const int32_t pressed = client->pressedHudControl;
    // Cleared before the test, so the press ends with this release even when the pointer has left
    // the control and nothing runs.
    client->pressedHudControl = -1;
    if (pressed < 0 || hitTestFlightHud(client, x, y) != pressed) return;
    runFlightHudControl(client, pressed, x, y);
}

void focusLoginFieldAtPointer(GameClient* client, float x, float y) {
    // Only front-end states 0 and 1 outside the world take the focus; a point outside the
    // letterboxed area or on another row leaves it unchanged.
    if (!client->outOfWorld || client->frontEndState < 0 || client->frontEndState > 1) return;
    if (!rectContains(letterboxRect(client), x, y)) return;
    const int32_t row = loginOptionAt(client, x, y);
    if (row == 0) focusPilotNameField(client);
    if (row == 1) focusPasswordField(client);
}

}  // namespace halcyra
