#pragma once
// The short notices that rise over the own ship and fade (what a mining batch brought aboard,
// and warnings): the newest lowest, each older one a line higher.
#include <cstddef>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct MiningText;

// Where notice `index` (0 the oldest) of `count` is written over the ship's screen point `ship`,
// and in which colour.
struct ShipNoticeLine {
    UiRect rect;
    Color colour;
};
ShipNoticeLine shipNoticeLine(Vec2 ship, float hudUnit, size_t count, size_t index,
                              const MiningText& notice);

void drawShipNotices(GameClient* client);

}  // namespace halcyra
