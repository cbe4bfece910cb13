#pragma once
// The pilot's name and BURST balance in the lower left corner of the HUD's bottom centre box.
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The balance box W, beside the left edge of the bottom centre box.
UiRect burstBalanceBox(const GameClient* client);

void drawBurstBalance(GameClient* client);

}  // namespace halcyra
