#include "shell/window_proc.h"

#include "client/game_client.h"
#include "shell/main_loop.h"
#include "shell/routing/input_routing.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/logout_requests.h"

namespace halcyra {

namespace {

constexpr int kMinimumClientWidth = 1280;
constexpr int kMinimumClientHeight = 720;

// What focus and capture loss release that the earlier layers do not: the world view's presses,
// and on focus loss the floating panels too.
void releaseWorldPresses(GameClient* c, bool focusLost) {
    c->navDragPart = -1;
    c->pressedChartButton = -1;
    c->guidePressed = -1;
    c->dockMenuPressed = -1;
    c->pressedFrontButton = -1;
    c->pressedSquadButton = -1;
    c->astronavPressed = -1;
    c->miningDrag = 0;
    c->storeShipPressed = 0;
    c->depotPressedService = -1;
    c->dockBarPressed = -1;
    c->pressedHudControl = -1;
    if (!focusLost) return;
    closeMiningPanel(c);
    closeTargetMenu(c);
}

intptr_t finalSwitch(GameClient* c, RoutedMessage& m) {
    using namespace platform;
    switch (m.message) {
        case WM_DESTROY:
            postQuitMessage(0);
            return 0;
        case WM_SIZE:
            if (m.wParam == SIZE_MINIMIZED) break;
            if (c != nullptr) c->resizePending = 1;
            return 0;
        case WM_GETMINMAXINFO:
            if (m.window != nullptr)
                setMinimumClientSize(m.window, kMinimumClientWidth, kMinimumClientHeight);
            return 0;
        case WM_DISPLAYCHANGE:
            if (c != nullptr) c->companion.monitorRecountPending = 1;
            break;
        case WM_KILLFOCUS:
        case WM_CAPTURECHANGED:
            if (c != nullptr) releaseWorldPresses(c, m.message == WM_KILLFOCUS);
            break;
        case WM_KEYUP:
            if (keyOf(m) == VK_SPACE) return 0;
            break;
        case WM_CHAR:
            if (c != nullptr && routeCharacter(c, m)) return 0;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_MOUSEWHEEL:
            if (c != nullptr && routeWorldMouse(c, m)) return 0;
            break;
        default:
            break;
    }
    return defWindowProc(m.window, m.message, m.wParam, m.lParam);
}

}  // namespace

intptr_t mainWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
    GameClient* client = activeClient;
    if (message == platform::WM_CLOSE && client != nullptr) {
        // The active ship is still being stored: closing now could lose it.
        if (client->hangarStoreInFlight || client->exitAfterHangarStore ||
            client->signOutAfterHangarStore)
            return 0;
        // In the world the close asks the server to log the pilot out first; the window closes
        // when the logout completes, or at a second request.
        if (!acceptCloseRequest(client)) return 0;
    }
    return handleWindowMessage(window, message, wParam, lParam);
}

intptr_t handleWindowMessage(platform::Window* window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    RoutedMessage m{window, message, wParam, lParam, message};
    // The layers may run modal loops or destroy the window: the client is read again after each.
    if (GameClient* client = activeClient) {
        if (routeModalLayers(client, m)) return 0;
    }
    if (translateRoutedMessage(activeClient, m)) return 0;
    if (GameClient* client = activeClient) {
        if (routeSpectatorView(client, m)) return 0;
    }
    if (GameClient* client = activeClient) {
        if (routeWorldOverlays(client, m)) return 0;
    }
    if (GameClient* client = activeClient; client != nullptr && m.message == platform::WM_KEYDOWN) {
        if (routeKeyDown(client, m)) return 0;
    }
    return finalSwitch(activeClient, m);
}

}  // namespace halcyra
