#pragma once
// The small panel operations the window procedure and the screens share: what a lost pointer
// releases, the closers and openers of panels, and the input questions about open screens.
#include <cstdint>

#include "frontend/squad_dialog.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Every press and drag of the pointer ends: an interrupted drag leaves nothing pressed.
void resetPointerState(GameClient* client);
void dismissConfirmations(GameClient* client);
void closeGameMenu(GameClient* client);
// Closes the salvage container panel and forgets its pending work; the container stays chosen.
void closeContainerPanel(GameClient* client);
// Closes the target menu with its range page, inspection card and typed range.
void closeTargetMenu(GameClient* client);
void closeMiningPanel(GameClient* client);
void openCommsInput(GameClient* client);
// Opens the PILOT FIELD GUIDE on topic 0 over everything it would be hidden by; nothing out of
// the world, on the login screen, during the control-lock countdown (unless the uplink screen is
// up) or a zone transfer.
void openFieldGuide(GameClient* client);

bool isGameMenuOpen(const GameClient* client);
bool isScreenTabAllowed(const GameClient* client, int32_t tab);
// World clicks ignore points on the flight HUD.
bool pointerOverHud(const GameClient* client, float x, float y);
// The two window buttons in the view's corner are shown and take the pointer.
bool isDisplayMenuAllowed(const GameClient* client);

}  // namespace halcyra
