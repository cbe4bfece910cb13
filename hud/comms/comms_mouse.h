#pragma once
// The left button on the comms window: a press records the part it hit, the release on the same
// part acts.
#include <cstdint>

namespace halcyra {

struct GameClient;

// Press, double click and release of the left button, in client pixels; true when the message
// was the window's.
bool onCommsWindowMouse(GameClient* client, uint32_t message, float x, float y);
// Closes the input, both menus and the location popup.
void closeCommsInputAndMenus(GameClient* client);

}  // namespace halcyra
