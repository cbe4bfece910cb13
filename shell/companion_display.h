#pragma once
// The companion window on a second display.
#include <cstdint>

namespace halcyra::platform {
struct Window;
}

namespace halcyra {

struct GameClient;

struct CompanionDisplay {
    platform::Window* window = nullptr;  // null while closed
    int32_t clientWidth = 1280;
    int32_t clientHeight = 720;
    uint8_t companionWanted = 0;  // the player's choice (companion_enabled)
    uint8_t monitorRecountPending = 1;
    uint8_t companionOpenFailed = 0;
    int32_t monitorCount = 1;
};

// Opens the companion window on the second display; false when it cannot.
bool openCompanionWindow(GameClient* client);
// Closes the companion window; `byPlayer` also forgets that it is wanted.
void closeCompanionWindow(GameClient* client, bool byPlayer);

}  // namespace halcyra
