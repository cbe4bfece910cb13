#pragma once
// shell/routing/: the main window's input routing: its layers, key commands, mouse and modal
// routing, module hotkeys and their rebinding, HUD control actions and pointer capture. May
// include: everything of the client.
//
// The layers of the main window's input routing. Each layer answers whether it consumed the
// message; the window procedure asks them in a fixed order and stops at the first that did.
#include <cstdint>

#include "platform/window/window.h"
#include "shell/companion/companion_display.h"
#include "shell/routing/hotkey_rebind.h"
#include "shell/routing/hud_control_actions.h"
#include "shell/routing/key_commands.h"

namespace halcyra {

struct GameClient;

// The control characters the window layer sends as WM_CHAR after their key downs.
inline constexpr uint32_t kBackspaceChar = 8;
inline constexpr uint32_t kEnterChar = 13;

// One message on its way through the layers; the translation step rewrites it in place (a
// double click goes on as a press, an F-key system key as a plain key).
struct RoutedMessage {
    platform::Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t arrived = 0;  // the message as it arrived, before the translation
};

inline bool isFirstPress(const RoutedMessage& m) {
    return (m.lParam & platform::KF_REPEAT) == 0;
}
inline bool hasAltContext(const RoutedMessage& m) {
    return (m.lParam & platform::KF_ALT_CONTEXT) != 0;
}
inline int keyOf(const RoutedMessage& m) {
    return static_cast<int>(m.wParam);
}
inline bool isFunctionKey(int key) {
    return key >= platform::VK_F1 && key <= platform::VK_F12;
}
inline bool isKeyDown(const RoutedMessage& m, int key) {
    return m.message == platform::WM_KEYDOWN && keyOf(m) == key;
}
inline bool isLeftPress(const RoutedMessage& m) {
    return m.message == platform::WM_LBUTTONDOWN || m.message == platform::WM_LBUTTONDBLCLK;
}
inline bool isRightPress(const RoutedMessage& m) {
    return m.message == platform::WM_RBUTTONDOWN || m.message == platform::WM_RBUTTONDBLCLK;
}
inline bool isRightButton(const RoutedMessage& m) {
    return isRightPress(m) || m.message == platform::WM_RBUTTONUP;
}
inline bool isKeyboardMessage(const RoutedMessage& m) {
    return m.message >= platform::WM_KEYDOWN && m.message <= platform::WM_SYSCHAR;
}
inline bool isMouseMessage(const RoutedMessage& m) {
    return m.message >= platform::WM_MOUSEMOVE && m.message <= platform::WM_MOUSEWHEEL;
}

bool ctrlHeld();
bool altHeld();
bool shiftHeld();

// The pointer of a mouse message in client pixels (the wheel's screen point converted).
float pointerX(const RoutedMessage& m);
float pointerY(const RoutedMessage& m);
// Stores the pointer of a message that carries one.
void storePointer(GameClient* client, const RoutedMessage& m);
void capturePointer(const RoutedMessage& m);
void releasePointer();

// In the world view itself: no front end, dock, panel, casino, guide or transfer covers it.
bool isInWorldView(const GameClient* client);

// Steps of the procedure, in the order it asks them.
bool routeModalLayers(GameClient* client, RoutedMessage& m);
bool routeModalScreens(GameClient* client, RoutedMessage& m);
// The message translation; true when the translation itself consumed the message.
bool translateRoutedMessage(GameClient* client, RoutedMessage& m);
bool routeSpectatorView(GameClient* client, RoutedMessage& m);
bool routeWorldOverlays(GameClient* client, RoutedMessage& m);
bool routeKeyDown(GameClient* client, RoutedMessage& m);
bool routeCharacter(GameClient* client, RoutedMessage& m);
bool routeNavPanelMouse(GameClient* client, RoutedMessage& m);
// The target menu's typed range; the floating panels' capture asks it too.
bool routeRangeEntry(GameClient* client, const RoutedMessage& m);
bool routeWorldMouse(GameClient* client, RoutedMessage& m);

// The pointer capture of the floating panels (target menu, mining panel, target filter, chart
// popup, container panel).
bool mouseDragAndDrop(GameClient* client, platform::Window* window, uint32_t message,
                      uintptr_t wParam, intptr_t lParam);
// The full-screen and second-display buttons in the corner of the view.
bool windowButtonsMouse(GameClient* client, uint32_t message, float x, float y);

}  // namespace halcyra
