/*
 * Reads the modifier keys and the pointer for the routing layers. Both pointer getters and the
 * stored pointer go through one conversion, so for the same message they agree in client pixels.
 */
#include "shell/routing/input_routing.h"

#include "client/game_client.h"

namespace halcyra {

bool ctrlHeld() {
    return platform::keyDownInMessageState(platform::VK_CONTROL);
}

bool altHeld() {
    return platform::keyDownInMessageState(platform::VK_MENU);
}

bool shiftHeld() {
    return platform::keyDownInMessageState(platform::VK_SHIFT);
}

namespace {

void clientPoint(const RoutedMessage& m, int* x, int* y) {
    *x = platform::pointParamX(m.lParam);
    *y = platform::pointParamY(m.lParam);
    // The wheel carries screen coordinates.
    if (m.message == platform::WM_MOUSEWHEEL) platform::screenToClient(m.window, x, y);
}

}  // namespace

float pointerX(const RoutedMessage& m) {
    int x = 0;
    int y = 0;
    clientPoint(m, &x, &y);
    return static_cast<float>(x);
}

float pointerY(const RoutedMessage& m) {
    int x = 0;
    int y = 0;
    clientPoint(m, &x, &y);
    return static_cast<float>(y);
}

void storePointer(GameClient* client, const RoutedMessage& m) {
    // The lParam of a key message holds key flags, not a point; decoding it would overwrite the
    // last pointer position with meaningless numbers, so such messages leave mouseX and mouseY as
    // they were.
    if (!isMouseMessage(m)) return;
    int x = 0;
    int y = 0;
    clientPoint(m, &x, &y);
    client->mouseX = x;
    client->mouseY = y;
}

void capturePointer(const RoutedMessage& m) {
    platform::setCapture(m.window);
}

void releasePointer() {
    platform::releaseCapture();
}

}  // namespace halcyra
