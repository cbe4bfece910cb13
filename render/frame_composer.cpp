#include "render/frame_composer.h"

#include <chrono>
#include <cstdio>

#include "client/game_client.h"
#include "platform/debug/debug_output.h"
#include "platform/gpu/gpu_device.h"
#include "render/geometry_batch.h"

namespace halcyra {

void drawFrame(GameClient* client, bool present) {
    if (client->device == nullptr) return;
    if (!platform::bindWindowTarget(client->device, client->hwnd, nullptr, nullptr)) return;
    platform::clearTarget(client->device, 0.0f, 0.0f, 0.0f, 1.0f);
    if (present) presentFrame(client);
}

void presentFrame(GameClient* client) {
    flushGeometryBatch(client);
    client->textOverlay.flush();
    platform::bindWindowTarget(client->device, client->hwnd, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    uint32_t code = 0;
    const bool ok = platform::presentWindow(client->device, client->hwnd, 1, &code);
    if (!ok && static_cast<int32_t>(code) != client->lastSwapChainError) {
        client->lastSwapChainError = static_cast<int32_t>(code);
        // GL has no separate removed reason: a lost device shows in the present's own code.
        char line[128] = {};
        std::snprintf(line, sizeof(line), "Ostravel: Present failed 0x%08lx, device 0x%08lx\n",
                      static_cast<unsigned long>(code), 0ul);
        platform::outputDebugString(line);
        client->resizePending = 1;
    }
    const auto end = std::chrono::steady_clock::now();
    client->presentMs =
        static_cast<float>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()) /
        1000000.0f;
}

}  // namespace halcyra
