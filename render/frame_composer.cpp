#include "render/frame_composer.h"

#include <chrono>
#include <cstdio>

#include "platform/gpu/gpu_device.h"
#include "shell/game_client.h"

namespace halcyra {

void drawFrame(GameClient* client, bool present) {
    if (client->device == nullptr) return;
    int width = 0, height = 0;
    if (!platform::bindWindowTarget(client->device, client->hwnd, &width, &height)) return;
    platform::clearTarget(client->device, 0.0f, 0.0f, 0.0f, 1.0f);
    if (present) presentFrame(client);
}

void presentFrame(GameClient* client) {
    const auto start = std::chrono::steady_clock::now();
    uint32_t code = 0;
    const bool ok = platform::presentWindow(client->device, client->hwnd, 1, &code);
    client->presentMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!ok && static_cast<int32_t>(code) != client->lastSwapChainError) {
        std::fprintf(stderr, "Ostravel: Present failed 0x%08lx, device 0x%08lx\n",
                     static_cast<unsigned long>(code), 0ul);
        std::fflush(stderr);
        client->lastSwapChainError = static_cast<int32_t>(code);
        client->resizePending = 1;
    }
}

}  // namespace halcyra
