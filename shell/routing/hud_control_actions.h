#pragma once
// What a flight HUD or panel control does when the left button is released over the control it
// was pressed on, and the login form's focus click.
#include <cstdint>

namespace halcyra {

struct GameClient;

// Takes the pressed control (always leaving none pressed) and runs it when the release lands on
// the same control.
void releaseFlightHudControl(GameClient* client, float x, float y);
// The action of one control code; the pointer position serves the controls that test it again.
void runFlightHudControl(GameClient* client, int32_t code, float x, float y);
// On the login panel, a click on an option row gives that row's field the keyboard.
void focusLoginFieldAtPointer(GameClient* client, float x, float y);

}  // namespace halcyra
