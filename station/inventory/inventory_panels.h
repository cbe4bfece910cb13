#pragma once
// station/inventory/: the cargo and vault lists: their rows, panels, layout, input, actions and
// recycling. May include: the lower libraries and the other game folders (not the shell's top).
//
// The inventory panels beside the cargo and vault grids: the actions panel of the selected entry
// with its popup form, the filter button and dropdown, and the inspection panel. They draw from
// the client state each frame; their rectangles come from inventory_panels_layout.h.

#include "render/kit/ui_rect.h"
#include "station/inventory/inventory_list.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

// The actions of `entry` (none: the frame only) as buttons of the panel in `rect`. Clamps the
// selected quantity to what the entry holds.
void drawItemActionsPanel(GameClient* client, const UiRect& rect, const InventoryEntry* entry,
                          bool vaultSide);
// The popup form of the actions at the position the row was clicked at, while it is open.
void drawQuantitySelector(GameClient* client);
// The filter button reading the count listed and, while open, the dropdown of the seven filters.
void drawInventoryFilterDropdown(GameClient* client, const PanelLayout& layout, bool vaultSide);
// The inspection panel: the item card, the resource's description, or "SELECT AN ITEM".
void drawSelectedItemDetail(GameClient* client, const UiRect& rect, const InventoryEntry* entry);

}  // namespace halcyra
