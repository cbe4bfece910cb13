/*
 * Fits the drawing surfaces to the window: binds the main render target at the current client
 * size, then attaches the text overlay again.
 */
#include "shell/main_window.h"

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/graphics_startup.h"

namespace halcyra {

WindowSize windowSizeForClient(int clientWidth, int clientHeight) {
    return {clientWidth, clientHeight};
}

bool resizeMainTarget(GameClient* client) {
    if (client->device == nullptr) return false;
    // The overlay lets go of the old target before the window is bound anew.
    client->textOverlay.releaseTarget();
    int width = 1, height = 1;
    platform::clientSize(client->hwnd, &width, &height);
    client->clientWidth = width;
    client->clientHeight = height;
    if (!platform::bindWindowTarget(client->device, client->hwnd, &width, &height)) {
        return setGraphicsError(client, "OpenGL could not access the display buffer.", 0x80004005u);
    }
    // The binding receives pointers to the size, so the values it leaves there replace those read
    // from the window.
    client->clientWidth = width;
    client->clientHeight = height;
    // An overlay without a text context has nothing to attach yet.
    if (client->textOverlay.textContext() != nullptr &&
        !client->textOverlay.retarget(client->hwnd)) {
        return setGraphicsError(client, "Pango could not resize the UI text overlay.", 0x80004005u);
    }
    return true;
}

}  // namespace halcyra
