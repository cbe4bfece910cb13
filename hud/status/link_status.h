#pragma once
// The presence line in the lower right corner of the HUD's bottom centre box (the uplink word,
// its dot and the pilots online) and the ping and loss card shown while the pointer rests on the
// uplink word.
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The status box S the presence line fills; its lower half is the HUD control that opens the
// online pilots list.
UiRect presenceStatusBox(const GameClient* client);
UiRect onlinePilotsControlRect(const GameClient* client);

// World input is allowed and the pointer lies on the upper half of S, edges included.
bool isPingCardShown(const GameClient* client);

void drawPresenceLine(GameClient* client);
void drawPingLoss(GameClient* client);

}  // namespace halcyra
