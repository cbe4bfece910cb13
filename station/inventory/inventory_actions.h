#pragma once
// The actions offered for the selected row of the cargo or vault list, by where the ship is: in
// flight only jettison; at the Nexus moves, loads and deposits; at a faction forge sale, recycling
// and installation. An action is confirmed by releasing over the action pressed; it then runs only
// when neither the selection nor the hold changed since the press. The server's answer to a
// cargo action comes back through `applyCargoActionResult`.

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/network_client.h"
#include "station/inventory/inventory_list.h"

namespace halcyra {

struct GameClient;

// Action codes of the menu and the panel buttons.
inline constexpr int32_t kActionMove = 0;     // move, deposit, load, release or jettison
inline constexpr int32_t kActionInstall = 1;  // learn or install
inline constexpr int32_t kActionSell = 2;     // sell or recycle
inline constexpr int32_t kActionQuantityMinus = 3;
inline constexpr int32_t kActionQuantityPlus = 4;
inline constexpr int32_t kActionQuantityMax = 5;
inline constexpr int32_t kActionQuantityOne = 6;
inline constexpr int32_t kActionAllOfResource = 7;
inline constexpr int32_t kActionCompare = 8;
inline constexpr int32_t kActionForgeRecycle = 9;
inline constexpr int32_t kInventoryActionCount = 10;

// Docked at the Nexus or a faction forge, outside escort and training modes.
bool shipServicesUsable(const GameClient* client);
// A valid present item that can take a fitted slot (no ship system, kinds 38, 41, 47, 51-53).
bool canCompareIfReplacing(const InventoryEntry& row);

// The codes 0, 1, 2, 9, 7, 8, in this order, that have a label for the row.
std::vector<int32_t> listInventoryActions(const GameClient* client, const InventoryEntry& row);
// The same into a list the caller keeps, so a steady frame allocates nothing.
void listInventoryActions(const GameClient* client, const InventoryEntry& row,
                          std::vector<int32_t>& codes);
// The label of action `code` for the row on the given side, empty when it is not offered. The
// labels are constant texts except the sale price's, which lives in a buffer of this thread that
// the next call may overwrite: copy it to keep it.
std::string_view inventoryActionLabel(const GameClient* client, int32_t code,
                                      const InventoryEntry& row, bool vaultSide);
bool isInventoryActionEnabled(const GameClient* client, int32_t code, const InventoryEntry& row);

// The release of a pressed action: runs it when released over the same action and the selection
// and hold are as they were at the press, else tells the pilot to select again.
void handleInventoryActionRelease(GameClient* client, float x, float y);
// Carries out one action on the row (of the side in use).
void performInventoryAction(GameClient* client, int32_t code, const InventoryEntry& row);
// The server's answer to the pending cargo action; any other result changes nothing.
void applyCargoActionResult(GameClient* client, const ActiveShipUpdateMessage& result);

}  // namespace halcyra
