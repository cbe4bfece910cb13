#pragma once
// The screen drawn instead of the world while the client is out of it: the title picture, the
// decorated bars around the 16:9 area, and the panel of the front-end state.
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The whole frame; presents it at the end when `present` is set.
void drawOutOfWorldScreen(GameClient* client, bool present);
// The login panel of front-end states 0 and 1 within the letterbox L.
void drawLoginScreen(GameClient* client, const UiRect& letterbox);

// The stars of a decorated bar of this size: floor(w·h / 5200) held to 10..180.
int32_t outOfWorldBarStarCount(float width, float height);
// The four bars around the letterbox (left, right, top, bottom) for this client size.
void outOfWorldBars(const UiRect& letterbox, float clientWidth, float clientHeight, UiRect bars[4]);
// A bar is decorated only when it is at least one pixel wide and high.
bool isOutOfWorldBarDrawn(const UiRect& bar);

}  // namespace halcyra
