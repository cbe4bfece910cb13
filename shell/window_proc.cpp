#include "shell/window_proc.h"

#include "client/game_client.h"
#include "shell/main_loop.h"
#include "sim/logout_requests.h"

namespace halcyra {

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
    GameClient* client = activeClient;
    switch (message) {
        case platform::WM_DESTROY:
            platform::postQuitMessage(0);
            return 0;
        case platform::WM_SIZE:
            if (wParam == platform::SIZE_MINIMIZED) break;
            if (client != nullptr) client->resizePending = 1;
            return 0;
        case platform::WM_DISPLAYCHANGE:
            if (client != nullptr) client->companion.monitorRecountPending = 1;
            break;
        case platform::WM_MOUSEMOVE:
            if (client != nullptr) {
                client->mouseX = platform::pointParamX(lParam);
                client->mouseY = platform::pointParamY(lParam);
            }
            return 0;
        default:
            break;
    }
    return platform::defWindowProc(window, message, wParam, lParam);
}

}  // namespace halcyra
