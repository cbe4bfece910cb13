#pragma once
// The slot chooser's and comparison card's share of the main window's input. The window
// procedure asks it before the docked screens.
#include <cstdint>

#include "platform/window/window.h"

namespace halcyra {

struct GameClient;

// True when the message was consumed. `window` is the window the message came to; the pointer
// capture is taken and released on it.
bool handleRefitModalInput(GameClient* client, platform::Window* window, uint32_t message,
                           uintptr_t wParam, intptr_t lParam);

}  // namespace halcyra
