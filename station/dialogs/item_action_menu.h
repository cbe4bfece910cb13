#pragma once
// The item action menu: the context menu a right-click on a docked inventory entry opens at the
// pointer, with one to three actions for the kind of entry. A chosen row blinks before its
// action runs (station/inventory/item_menu_actions.h), so the pilot sees what was picked.

#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The menu states: the kind of entry the menu was opened on.
inline constexpr int32_t kMenuCargoItem = 0;
inline constexpr int32_t kMenuVaultItem = 1;
inline constexpr int32_t kMenuInstalledItem = 2;
inline constexpr int32_t kMenuStoredShip = 3;
inline constexpr int32_t kMenuCargoResource = 4;
inline constexpr int32_t kMenuVaultResource = 5;
inline constexpr int32_t kMenuAmmoReservation = 6;
inline constexpr int32_t kMenuStateCount = 7;

// How long a chosen row blinks before its action runs.
inline constexpr float kMenuFlashSeconds = 0.42f;

// The number of actions state `state` lists, 0 for a closed or unknown state.
int32_t itemActionCount(int32_t state);
// The label of action `action` of `state`; empty where the state has no such action.
std::string_view itemActionLabel(int32_t state, int32_t action);
// Row `row` of the open menu in client pixels, the same for drawing and hit testing.
UiRect itemActionMenuRowRect(const GameClient* client, int32_t row);
// A left click on the menu of states 0-5 while docked: a row starts its blink, a click outside
// every row closes the menu, a click during a blink is ignored. True when the menu took it.
bool chooseItemMenuAction(GameClient* client);
// Opens the menu for `state` on `entry` at the given corner; a resource move takes `quantity`.
void openItemActionMenu(GameClient* client, int32_t state, int32_t entry, int32_t quantity, float x,
                        float y);
void closeItemActionMenu(GameClient* client);
void drawItemActionMenu(GameClient* client);

}  // namespace halcyra
