#pragma once
// The main window's procedure: every message of the main window passes through it.
#include <cstdint>

#include "platform/window/window.h"

namespace halcyra {

// Guards closing with the hangar-store rules, then hands the message to handleWindowMessage.
intptr_t mainWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);

// Offers the message to the open layers; returns 0 for a consumed message.
intptr_t handleWindowMessage(platform::Window* window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);

}  // namespace halcyra
