#pragma once
// Where the inventory panels' controls lie: the entry grid shared by the cargo and vault pages,
// the actions panel's buttons and their popup form, the filter dropdown and the item action menu.
// Drawing and the press handlers both ask these functions, so a press lands on what was drawn.

#include <cstdint>

#include "render/kit/ui_rect.h"
#include "station/inventory/inventory_list.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

inline constexpr int32_t kItemMenuRowUnits = 42;
inline constexpr int32_t kItemMenuWidthUnits = 265;

// The list area of an inventory page: the left 70 % of the layout's content.
UiRect inventoryListArea(const PanelLayout& layout);
// Card `cell` (0-19) of the entry grid, four columns and five lines.
UiRect inventoryCardRect(const PanelLayout& layout, int32_t cell);
// The filter button above the grid and, when open, the dropdown list under it.
UiRect inventoryFilterButtonRect(const PanelLayout& layout);
UiRect inventoryFilterListRect(const PanelLayout& layout);
// Row `row` (0-6) of the open filter dropdown.
UiRect inventoryFilterRowRect(const PanelLayout& layout, int32_t row);

// The actions panel button of `code`; a code the selected row does not list takes the row after
// the last one.
UiRect inventoryActionButtonRect(const GameClient* client, int32_t code);
// The status line along the bottom of the actions panel, under its lowest action row.
UiRect inventoryActionsStatusRect(const PanelLayout& layout);
UiRect inventoryActionPopupRect(const GameClient* client);
UiRect inventoryActionPopupRowRect(const GameClient* client, int32_t row);
// The action code under a point: the popup's rows while it is shown, else the panel's buttons
// that are drawn for the selected row; -1 for none.
int32_t inventoryActionMenuHitTest(const GameClient* client, float x, float y);
// Whether the actions panel draws the quantity buttons for this row.
bool showsQuantityButtons(const GameClient* client, const InventoryEntry& row);
// Whether the popup form of the actions is on screen for the selected row.
bool isActionPopupShown(const GameClient* client);

// 0 on the filter button, 1-7 on a row of the open dropdown, -1 elsewhere.
int32_t hitTestCargoFilterDropdown(const GameClient* client, float x, float y);

// The row of the open item action menu under the mouse (-1 none), on the menu's own rows.
int32_t itemActionMenuHitTest(const GameClient* client);
// Opens the item action menu on `entry` in `state` at the cursor, kept inside the panel frame so
// that all its rows fit.
void openItemActionMenuAt(GameClient* client, int32_t state, int32_t entry, float x, float y);

}  // namespace halcyra
