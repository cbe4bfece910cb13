#pragma once
// One entry card of the cargo and vault grids: a resource row or an item with its icon, its name
// in the rarity colour, and its fill bar and count or its rarity and quality.

#include "render/kit/ui_rect.h"
#include "station/inventory/inventory_list.h"

namespace halcyra {

struct GameClient;

// Draws the card of `entry` in `rect` (pixels); `selected` marks the side's selected entry, the
// pointer over the card shows it hovered; texts at most at `scale`.
void drawInventoryRows(GameClient* client, const UiRect& rect, const InventoryEntry& entry,
                       bool selected, float scale);

}  // namespace halcyra
