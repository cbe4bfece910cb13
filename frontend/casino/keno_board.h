#pragma once
// KILO KENO: the number board with the pilot's picks and the revealed hits, the pay table for the
// ticket size, the drawn-ball column and the result lines. The numbers' rectangles are in
// casino_spots.h, shared with the hit test.

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct CasinoTableView;

// Draws the keno page, R being the letterbox rectangle.
void drawKenoBoard(GameClient* client, const CasinoTableView& table, const UiRect& R);

}  // namespace halcyra
