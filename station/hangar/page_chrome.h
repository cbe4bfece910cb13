#pragma once
// The frame of the ship information overlay, the pilot status chip beside the page title, and the
// SHIP REQUIRED placeholder of the ship pages.
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The overlay's close button, as its pressed control.
inline constexpr int32_t kShipPanelCloseControl = 103;

void drawPageChrome(GameClient* client);
UiRect pageChromeCloseRect(const GameClient* client);
// `frame` is the frame rectangle of the page.
UiRect pilotStatusChipRect(const GameClient* client, const UiRect& frame);
Color pilotStatusColour(const GameClient* client);
void drawPilotStatusChip(GameClient* client, const UiRect& frame);
void drawShipRequiredPlaceholder(GameClient* client);

}  // namespace halcyra
