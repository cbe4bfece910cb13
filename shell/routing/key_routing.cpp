// The keyboard chain of the world view, and the typed characters that no layer before took.
#include <string>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/login_flow.h"
#include "frontend/login_panel.h"
#include "frontend/session_status.h"
#include "frontend/squad_dialog.h"
#include "hud/comms/chat_input.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/station_proximity.h"
#include "hud/targets/target_locks.h"
#include "render/ui/panel_rects.h"
#include "shell/routing/input_routing.h"
#include "shell/routing/module_hotkeys.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/logout_requests.h"
#include "sim/commands/station_commands.h"
#include "sim/commands/world_input.h"
#include "sim/flight/flight_controls.h"
#include "sim/missions/escort_mission.h"
#include "sim/zones/salvage_containers.h"
#include "station/market/market_input.h"

namespace halcyra {

namespace {

using namespace platform;

constexpr float kCameraZoomStep = 0.06f;
constexpr int32_t kEscortLobbyLeave = 11;
constexpr int32_t kEscortUpgradeClose = 13;
constexpr float kMarketRefreshSeconds = 0.45f;
// Lies above the byte that holds the key, so the two never overlap: A is 0x41 and Shift+A is
// 0x10041.
constexpr int64_t kShiftHotkeyBit = 0x10000;

// While a heading is being typed, its digits must not select targets, nor letters such as A and S
// start an engagement.
bool worldKeysAllowed(const GameClient* c) {
    return worldInputAllowed(c) && !c->headingEntryActive;
}

// The locked target after the current one; the first when the current is not locked or last.
void selectNextLockedTarget(GameClient* c) {
    // Pruning can empty the list, so it comes before the emptiness test and the slot lookup.
    pruneTargetLocks(c);
    const std::vector<ContactRef>& locks = c->lockedTargets;
    if (locks.empty()) return;
    const int32_t card = targetLockSlot(c, c->selectedTarget);  // position + 1, 0 when not locked
    // The slot is one above the position, which makes it the index of the next lock already. With
    // three locks, the second gives slot 2 and so index 2; the third gives slot 3, past the end,
    // and wraps to 0.
    const size_t next =
        card <= 0 || static_cast<size_t>(card) >= locks.size() ? 0 : static_cast<size_t>(card);
    c->selectedTarget = locks[next];
}

// In flight, a key used by keyCommands must be listed here or be bindable, otherwise routeKeyDown
// does not pass it on.
bool isCommandLetter(int key) {
    switch (key) {
        case VK_RETURN:
        case 'D':
        case 'F':
        case 'G':
        case 'I':
        case 'K':
        case 'M':
        case 'U':
        case 'Y':
        case VK_OEM_3:
            return true;
        default:
            return false;
    }
}

bool isTradeDigitChar(uint32_t ch) {
    return (ch >= '0' && ch <= '9') || ch == kBackspaceChar;
}

void tradeOutpostCharacter(GameClient* c, uint32_t ch) {
    if (c->tradeOrderOpen) return;
    if (c->marketSearchField.focused) {
        if (editTextField(c->marketSearchField, c->marketSearchText, ch)) {
            // A changed search gives a different list, so the old page and row numbers would point
            // at other goods. The refresh timer starts again from its full 0.45 seconds with each
            // such edit.
            c->marketListPage = 0;
            c->carriedItemsPage = 0;
            c->marketSelectedRow = -1;
            c->marketRefreshTimer = kMarketRefreshSeconds;
        }
    } else if (c->tradeQuantityField.focused) {
        // The quantity and price fields accept digits and Backspace; other characters are dropped
        // without touching the text.
        if (isTradeDigitChar(ch)) editTextField(c->tradeQuantityField, c->tradeQuantityText, ch);
    } else if (c->tradePriceField.focused) {
        if (isTradeDigitChar(ch)) editTextField(c->tradePriceField, c->tradePriceText, ch);
    }
}

void loginCharacter(GameClient* c, uint32_t ch) {
    // The first character only dismisses the notice, even if it is Enter, so it neither logs in
    // nor lands in a field.
    if (c->frontNoticeShown) {
        c->frontNoticeShown = 0;
        return;
    }
    const bool loginInProgress = c->loginPending || c->passkeyLoginPending;
    if (ch == kEnterChar) {
        // State 1 logs in with the password and state 0 with the device passkey. While either kind
        // of login is pending Enter does nothing, so a second request cannot be started.
        if ((c->frontEndState == 0 || c->frontEndState == 1) && !loginInProgress &&
            c->network.isLoginReady()) {
            if (c->frontEndState == 1)
                loginWithPassword(c, 1);
            else
                loginWithDevicePasskey(c);
        } else if (!loginInProgress) {
            c->loginMessage = "WAITING FOR PILOT SERVER";
        }
        return;
    }
    // Leaves before the flag below is cleared, so typing with no form open does not call off a
    // waiting passkey login.
    if (c->frontEndState == 0 && c->loginFormMode == 0) return;
    c->loginErrorShown = 0;
    // Typing means the pilot is changing the form: a passkey login waiting for the server is off.
    c->autoPasskeyLogin = 0;
    if (c->pilotNameField.focused)
        editTextField(c->pilotNameField, c->pilotNameText, ch);
    else if (c->passwordField.focused)
        editTextField(c->passwordField, c->passwordText, ch);
}

}  // namespace

bool routeKeyDown(GameClient* c, RoutedMessage& m) {
    const int key = keyOf(m);
    const bool first = isFirstPress(m);
    // Escape closes one thing per press, and the order of these tests decides which: the target
    // menu, then the mining panel, then the mission panels.
    if (c->menuTarget.id != 0 && key == VK_ESCAPE) {
        closeTargetMenu(c);
        return true;
    }
    if (c->miningPanelOpen && key == VK_ESCAPE) {
        closeMiningPanel(c);
        return true;
    }
    // Swallows every key while the result is shown, so nothing acts on the ship behind it; the
    // finished escort mission below does the same.
    if (c->missionResultOpen) {
        if (key == VK_ESCAPE) c->missionResultOpen = 0;
        return true;
    }
    if (isEscortMissionOver(c)) {
        if (key == VK_RETURN || key == VK_ESCAPE) applyEscortLobbyChoice(c, kEscortLobbyLeave);
        return true;
    }
    // Escape closes the upgrade panel as its close row does (undocking at a checkpoint), and
    // never reaches the logout that Escape asks for in flight.
    if (key == VK_ESCAPE && c->missionUpgradeOpen && c->escortMode && !c->outOfWorld) {
        applyEscortLobbyChoice(c, kEscortUpgradeClose);
        return true;
    }
    // The guide takes the first press of nearly any key as a new binding, so it has to come before
    // the commands those keys normally run.
    if (c->pilotGuideOpen && first) {
        rebindModuleKey(c, key);
        return true;
    }
    if (c->squadDialogOpen && first) {
        keyCommands(c, key);
        return true;
    }
    if (ctrlHeld() && first &&
        (key == VK_OEM_PLUS || key == VK_ADD || key == VK_OEM_MINUS || key == VK_SUBTRACT)) {
        adjustCameraZoom(c,
                         key == VK_OEM_PLUS || key == VK_ADD ? kCameraZoomStep : -kCameraZoomStep);
        return true;
    }
    // Auto-repeats are forwarded here too, unlike in the docked and flight cases below, which act
    // on the first press alone.
    if (c->commsInputOpen || c->outOfWorld || c->frontScreen) {
        keyCommands(c, key);
        return true;
    }
    if (isDockedAtTradingOutpost(c)) {
        if (key == VK_ESCAPE) {
            handleEscapeKey(c);
            return true;
        }
        if ((key == 'D' || key == 'L') && first && !marketFieldHasKeyboard(c)) {
            keyCommands(c, key);
            return true;
        }
    }
    if ((c->docked || c->shipInfoOpen) && first) {
        keyCommands(c, key);
        return true;
    }
    const bool worldKeys = worldKeysAllowed(c);
    if (worldKeys && key == 'O' && first) {
        c->activePilotsOpen = 1;
        return true;
    }
    // Key 3 selects index 2. With only two locks the press is still consumed and the selection
    // stays. Shift is not tested, so Shift+3 selects as well; with Ctrl or Alt the digit goes on
    // to the tests below.
    if (worldKeys && !ctrlHeld() && !altHeld() && key >= '1' && key <= '5' && first) {
        const size_t index = static_cast<size_t>(key - '1');
        if (index < c->lockedTargets.size()) c->selectedTarget = c->lockedTargets[index];
        return true;
    }
    if (c->astronavOpen && first) {
        keyCommands(c, key);
        return true;
    }
    // These keys come ahead of the module hotkeys, so a binding on Tab, N, A or S does not fire
    // while world keys are allowed.
    if (worldKeys && !ctrlHeld() && !altHeld() && first) {
        if (key == VK_TAB) {
            selectNextLockedTarget(c);
            return true;
        }
        if (key == 'N') {
            pressNavPanelButton(c, 0);
            return true;
        }
        if (key == 'A' || key == 'S') {
            engageSelectedTarget(c, key == 'A');
            return true;
        }
    }
    if (key == VK_SPACE) {
        // Holding Space stops the ship once; the repeats are consumed without another call.
        if (first) allStop(c, true);
        return true;
    }
    // The Shift bit serves the bindable test only. keyCommands gets the bare key and reads Shift
    // for itself.
    const int64_t code = key + (shiftHeld() ? kShiftHotkeyBit : 0);
    if (first && (isBindableKey(code) || isCommandLetter(key))) {
        keyCommands(c, key);
        return true;
    }
    // Comes last, so it sees only an Escape that no panel, dialog or screen above has claimed.
    if (key == VK_ESCAPE) {
        handleEscapeKey(c);
        return true;
    }
    return false;
}

bool routeCharacter(GameClient* c, RoutedMessage& m) {
    const uint32_t ch = static_cast<uint32_t>(m.wParam);
    // At a zone structure typed characters are consumed and dropped. The docked cases come before
    // the dialog, login and chat, so the market fields get their text first.
    if (isDockedAtZoneStructure(c)) return true;
    if (isDockedAtTradingOutpost(c)) {
        tradeOutpostCharacter(c, ch);
        return true;
    }
    if (c->squadDialogOpen) {
        squadDialogCharacter(c, ch);
        return true;
    }
    if (c->outOfWorld || c->frontScreen) {
        loginCharacter(c, ch);
        return true;
    }
    if (c->commsInputOpen) {
        onChatInputChar(c, ch);
        return true;
    }
    return false;
}

}  // namespace halcyra
