// The layers that take the input before any screen: focus loss, the confirmation dialog, the
// refit modal, the floating panels' capture, the window buttons and comms window, the comms
// input line, the casino and the activity banner; then the modal screens.
#include <cctype>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "frontend/casino/casino_screen.h"
#include "hud/comms/chat_input.h"
#include "hud/comms/comms_channels.h"
#include "hud/comms/comms_layout.h"
#include "hud/comms/comms_mouse.h"
#include "hud/faction_attack_dialog.h"
#include "hud/nav/nav_panel.h"
#include "render/kit/ui_rect.h"
#include "render/ui/ui_layout.h"
#include "shell/routing/input_routing.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/logout_requests.h"
#include "sim/commands/world_input.h"
#include "station/slot_chooser/slot_chooser_input.h"

namespace halcyra {

namespace {

using namespace platform;

constexpr size_t kBetEntryLimit = 10;

bool routeConfirmations(GameClient* c, const RoutedMessage& m) {
    if (c->pendingFactionAttacks.empty()) return false;
    if (m.message == WM_MOUSEMOVE) {
        storePointer(c, m);
        return true;
    }
    if (isLeftPress(m)) {
        storePointer(c, m);
        c->confirmPressed = confirmDialogButtonAt(c, pointerX(m), pointerY(m));
        capturePointer(m);
        return true;
    }
    if (m.message == WM_LBUTTONUP) {
        storePointer(c, m);
        const int32_t pressed = c->confirmPressed;
        c->confirmPressed = -1;
        if (pressed >= 0 && pressed == confirmDialogButtonAt(c, pointerX(m), pointerY(m))) {
            if (pressed == 0)
                flushQueuedTargetLockRequests(c);
            else
                dismissConfirmations(c);
        }
        releasePointer();
        return true;
    }
    if (isKeyDown(m, VK_ESCAPE)) {
        dismissConfirmations(c);
        return true;
    }
    return isKeyboardMessage(m) || isRightButton(m) || m.message == WM_MOUSEWHEEL;
}

bool routeWindowButtonsAndComms(GameClient* c, const RoutedMessage& m) {
    const bool left = isLeftPress(m) || m.message == WM_LBUTTONUP;
    if (m.message == WM_MOUSEMOVE || left) storePointer(c, m);
    if (left && !isAnyModalOpen(c) && !c->containerPanelOpen) {
        const float x = pointerX(m);
        const float y = pointerY(m);
        bool taken = windowButtonsMouse(c, m.message, x, y);
        if (!taken) {
            const bool overNav = isNavPanelVisible(c) && isPointOverNavPanel(c, x, y);
            if (c->commsPressedPart >= 0 || (c->navDragPart < 0 && !overNav))
                taken = onCommsWindowMouse(c, m.message, x, y);
        }
        if (taken) {
            if (m.message == WM_LBUTTONUP)
                releasePointer();
            else
                capturePointer(m);
            return true;
        }
    }
    if (isRightPress(m) && commsWindowHitTest(c, pointerX(m), pointerY(m)) < 0)
        c->commsInputOpen = 0;
    return false;
}

bool routeCommsInput(GameClient* c, const RoutedMessage& m) {
    if (!c->commsInputOpen || isAnyModalOpen(c) || c->containerPanelOpen || c->menuTarget.id != 0 ||
        c->miningPanelOpen)
        return false;
    if (m.message == WM_CHAR) {
        onChatInputChar(c, static_cast<uint32_t>(m.wParam));
        return true;
    }
    if (m.message == WM_KEYDOWN) {
        if (keyOf(m) == VK_TAB && isFirstPress(m)) cycleChatChannel(c);
        // The draft stays for when the input opens again.
        if (keyOf(m) == VK_ESCAPE) {
            c->commsInputOpen = 0;
            c->commsChannelMenuOpen = 0;
        }
        return true;
    }
    return m.message == WM_KEYUP || m.message == WM_MOUSEWHEEL;
}

bool casinoCharacter(GameClient* c, uint32_t ch) {
    if (c->commsInputOpen) {
        onChatInputChar(c, ch);
        return true;
    }
    if (!c->raiseAmountEditing) return true;
    if (ch == kBackspaceChar) {
        if (!c->raiseAmountText.empty()) c->raiseAmountText.pop_back();
    } else if (ch >= '0' && ch <= '9') {
        if (c->raiseAmountText.size() < kBetEntryLimit)
            c->raiseAmountText.push_back(static_cast<char>(ch));
    } else if (ch == kEnterChar) {
        c->raiseAmountEditing = 0;
    }
    return true;
}

bool routeCasino(GameClient* c, const RoutedMessage& m) {
    if (!c->inCasino) return false;
    switch (m.message) {
        case WM_CHAR:
            return casinoCharacter(c, static_cast<uint32_t>(m.wParam));
        case WM_KEYDOWN:
            if (!isFirstPress(m)) return true;
            if (keyOf(m) == VK_ESCAPE) {
                // The same order as the back button: the keno menu, the comms panel, the page,
                // then the casino itself.
                casinoBack(c);
            } else if (keyOf(m) == VK_RETURN && !c->commsInputOpen && !c->raiseAmountEditing) {
                // Enter opens the casino's chat panel with its input.
                c->casinoCommsOpen = 1;
                openCommsInput(c);
                // The Enter that opened the line is not typed into it.
                c->swallowNextChar = 1;
            }
            return true;
        case WM_KEYUP:
            return true;
        case WM_SYSKEYDOWN:
            // A function key without Alt would be translated into a key press for the world's
            // commands (hotkeys, the field guide); the casino keeps it as it keeps every key.
            return isFunctionKey(keyOf(m)) && !hasAltContext(m);
        case WM_MOUSEMOVE:
            storePointer(c, m);
            setCursor(casinoControlAt(c, pointerX(m), pointerY(m)) >= 0 ? CursorKind::Hand
                                                                        : CursorKind::Arrow);
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            storePointer(c, m);
            pressCasinoControl(c, pointerX(m), pointerY(m));
            capturePointer(m);
            return true;
        case WM_LBUTTONUP:
            storePointer(c, m);
            handleCasinoClick(c, pointerX(m), pointerY(m));
            releasePointer();
            return true;
        default:
            return isRightButton(m) || m.message == WM_MOUSEWHEEL;
    }
}

bool routeActivityBanner(GameClient* c, const RoutedMessage& m) {
    if (cancellableActivity(c) == 0) return false;
    if (!isLeftPress(m) && m.message != WM_LBUTTONUP) return false;
    const float x = pointerX(m);
    const float y = pointerY(m);
    const UiRect box = letterboxRect(c);
    const bool inBanner = x >= box.x + 0.30f * box.width && x <= box.x + 0.70f * box.width &&
                          y >= box.y + 0.105f * box.height && y <= box.y + 0.27f * box.height;
    if (!inBanner && !c->cancelPressed) return false;
    const bool onButton = rectContains(cancelActivityButtonRect(c), x, y);
    if (isLeftPress(m)) {
        c->cancelPressed = onButton ? 1 : 0;
        capturePointer(m);
        return true;
    }
    const bool pressed = c->cancelPressed != 0;
    c->cancelPressed = 0;
    if (pressed && onButton) cancelCurrentActivity(c);
    releasePointer();
    return true;
}

}  // namespace

bool routeModalLayers(GameClient* c, RoutedMessage& m) {
    if (m.message == WM_KILLFOCUS || m.message == WM_CAPTURECHANGED) resetPointerState(c);
    // The character of a key that already acted (the Enter that opened a line, the Escape that
    // closed a dialog) is not typed anywhere.
    if (m.message == WM_CHAR && c->swallowNextChar) {
        c->swallowNextChar = 0;
        return true;
    }
    if (routeConfirmations(c, m)) return true;
    if (handleRefitModalInput(c, m.window, m.message, m.wParam, m.lParam)) return true;
    if (mouseDragAndDrop(c, m.window, m.message, m.wParam, m.lParam)) return true;
    if (routeWindowButtonsAndComms(c, m)) return true;
    if (routeCommsInput(c, m)) return true;
    if (routeCasino(c, m)) return true;
    if (routeActivityBanner(c, m)) return true;
    return routeModalScreens(c, m);
}

}  // namespace halcyra
