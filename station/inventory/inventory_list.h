#pragma once
// The rows of the cargo and vault lists: one per stack and one per started thousand of a
// resource, rebuilt whenever a list is needed, with the class filters of the dropdown and the
// key and hash that tell whether a selection still points at what the pilot pressed.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/item_record.h"

namespace halcyra {

struct GameClient;
struct PilotKnowledge;

// One row of an inventory list: a resource row (index 0-3, amount in thousandths, at most 1000)
// or an item row (index into the cargo list or the vault).
struct InventoryEntry {
    uint32_t isResource = 0;
    uint32_t index = 0;
    uint16_t amount = 0;
    ItemRecord record;
};
static_assert(sizeof(InventoryEntry) == 28, "lists of a full vault hold 400 000 rows");

inline constexpr int32_t kInventoryRowsPerPage = 20;
// The station page of the vault transfer screen.
inline constexpr int32_t kVaultTransferPage = 3;

// One option of the filter dropdown: its label, the class bits it keeps and how many rows of the
// unfiltered list fall in them.
struct InventoryFilterOption {
    std::string_view label;
    uint8_t mask = 0;
    int32_t count = 0;
};
inline constexpr size_t kInventoryFilterCount = 7;
inline constexpr uint8_t kAllItemsFilter = 63;

// Docked on the vault transfer page with the ship information panel closed: the selection is a
// vault row.
bool isVaultSideInUse(const GameClient* client);

// Resource rows for the four amounts, then one item row per cargo entry. `rows` is emptied first.
void listCargoRows(const GameClient* client, std::vector<InventoryEntry>& rows);
// The unfiltered rows of the side in use: the vault's resources and stacks, else the cargo rows
// (none while docked without an active ship).
void expandCargoRows(const GameClient* client, std::vector<InventoryEntry>& rows);
// The rows of the side in use that its filter mask keeps, in order.
void filterInventoryEntries(const GameClient* client, std::vector<InventoryEntry>& rows);
// The cargo rows the cargo filter keeps (none while docked without a ship), whatever the side.
void filterCargoSideEntries(const GameClient* client, std::vector<InventoryEntry>& rows);
// Brings the cargo selection and page back within the filtered cargo rows.
void clampCargoListView(GameClient* client);
std::array<InventoryFilterOption, kInventoryFilterCount> buildInventoryFilterOptions(
    const GameClient* client);

// 1 resource, 2 ammunition, 3 weapon, 4 ship system, 5 mining, 6 any other item.
int32_t inventoryFilterClass(const InventoryEntry& row);
bool filterKeepsEntry(uint8_t mask, const InventoryEntry& row);

// Fills `list` with the filtered rows of the side in use and returns the selected one, or null.
const InventoryEntry* selectedInventoryEntry(const GameClient* client,
                                             std::vector<InventoryEntry>& list);
// Identifies the selected row of a side across list rebuilds.
int32_t inventoryEntryKey(const GameClient* client, const InventoryEntry& entry);
// A resource row's thousandths, an ammunition stack's rounds, a knowledge item's copies, else 1.
uint32_t inventoryEntryQuantity(const InventoryEntry& row);
// Live cargo entries that are empty ammunition stacks: each still reserves one capacity unit.
int32_t emptyAmmoStackUnits(const GameClient* client);
// The vault page's kept hash on the vault side, else the active ship's cargo hash.
uint64_t currentCargoHash(const GameClient* client);

}  // namespace halcyra
