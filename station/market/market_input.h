#pragma once
// The trading outpost's press and release: the press remembers the enabled control under the
// pointer and moves the keyboard between the three text fields; the release over the same
// control runs it.
#include <cstdint>

namespace halcyra {

struct GameClient;

// Whether control `code` takes a press now; the drawing shows the others disabled, so what is
// drawn live is what a press takes.
bool isMarketControlEnabled(const GameClient* client, int32_t code);

// The button press at (x, y) on the outpost screen: stores the control under it when enabled
// (else -1) and gives the keyboard to the text field under it, taking it from the others.
// Returns true: the screen covers the whole letterbox.
bool pressMarketPanelControl(GameClient* client, float x, float y);
// Whether one of the search, quantity and asking-price fields has the keyboard.
bool marketFieldHasKeyboard(const GameClient* client);
// The button release at (x, y): runs the pressed control when the release lies on it; the
// pressed control is cleared either way.
void handleResourceTradeClick(GameClient* client, float x, float y);

}  // namespace halcyra
