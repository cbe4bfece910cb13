#pragma once
// hud/uplink/: the uplink failure screen, shown in place of the world when the link to the game
// server broke or the server demanded another client version: a framed panel with a title, the
// message, a status line and two buttons in the zone chart's overlay rectangle, whose hit test
// and press record it shares. What the buttons do is the update check's (`updateBannerClick`);
// this folder decides what the screen says and how its buttons look, and draws it.
#include <cstdint>
#include <string_view>

#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;

// "PILOT DISCONNECTED" while a disconnect message is held, else "FREQUENCY UPLINK FAILURE".
std::string_view uplinkScreenTitle(const GameClient* client);
// The disconnect message, or the fallback when none is held.
std::string_view uplinkScreenMessage(const GameClient* client);
// The first that applies: the update check, the reconnection, the status text, the invitation to
// reconnect.
std::string_view uplinkScreenStatusLine(const GameClient* client);
// Button 0 checks, updates or reconnects; button 1 leaves (the login screen, or the game when
// only an update can help).
std::string_view uplinkButtonLabel(const GameClient* client, int32_t button);
// Button 0 is disabled while a reconnection runs, but not during an update check, whose clicks
// the click handler ignores. Otherwise pressed, hovered or normal.
ButtonState uplinkButtonState(const GameClient* client, int32_t button);

void drawUplinkFailureScreen(GameClient* client);
void drawDisconnectScreenButton(GameClient* client, int32_t button, std::string_view label);

}  // namespace halcyra
