#include "render/graphics_startup.h"

#include <cstdio>
#include <string>

#include "platform/gpu/gpu_device.h"
#include "shell/game_client.h"
#include "shell/main_loop.h"
#include "shell/settings.h"

namespace halcyra {

bool setGraphicsError(GameClient* client, std::string_view message, uint32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%08X", code);
    client->startupError.assign(message);
    client->startupError += "\n\nError: ";
    client->startupError += hex;
    return false;
}

bool initGraphics(GameClient* client, platform::Window* window, bool startup) {
    client->hwnd = window;
    std::string reason;
    uint32_t code = 0;
    client->device = platform::createGpuDevice(window, &reason, &code);
    if (client->device == nullptr) {
        std::fprintf(stderr, "Graphics device: %s\n", reason.c_str());
        std::fflush(stderr);
        return setGraphicsError(client,
                                "Unable to create a Direct3D 11 hardware or software device.",
                                code != 0 ? code : 0x80004005u);
    }
    if (!resizeMainTarget(client)) return false;
    if (startup) loadSettings(client);
    return true;
}

}  // namespace halcyra
