/*
 * Resolves the client's draw target at bind time, so a pass redirects its drawing by changing
 * `client->drawTarget` and binding again, with the main window as fallback.
 */
#include "render/draw_target.h"

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"

namespace halcyra {

bool bindDrawTarget(GameClient* client) {
    const DrawTarget& target = client->drawTarget;
    if (target.texture != nullptr)
        return platform::bindRenderTexture(client->device, target.texture);
    platform::Window* window = target.window != nullptr ? target.window : client->hwnd;
    return platform::bindWindowTarget(client->device, window, nullptr, nullptr);
}

}  // namespace halcyra
