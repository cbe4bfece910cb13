#pragma once
// Stand-ins for what the field guide, the squad dialog, the login step and the world's press
// handlers call of the inventory panels, the navigation panel, the login panel,
// the login requests and the text fields until those are built. Each gives a neutral answer or
// does the least its callers need.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/item_record.h"

#include "client/text_field_edit.h"
#include "sim/input_panels.h"

namespace halcyra {

struct GameClient;
struct TextFieldSpec;

// One row of an inventory list: a resource row (index 0-3, amount in thousandths) or an item
// row (index into the cargo list or the vault).
struct InventoryEntry {
    uint32_t isResource = 0;
    uint32_t index = 0;
    uint16_t amount = 0;
    ItemRecord record;
};

// Fills `list` with the filtered rows of the side in use and returns the selected one, or null.
const InventoryEntry* selectedInventoryEntry(const GameClient* client,
                                             std::vector<InventoryEntry>& list);
// Identifies the selected row of a side across list rebuilds.
int32_t inventoryEntryKey(const GameClient* client, const InventoryEntry& entry);
// The vault page's kept hash on the vault side, else the active ship's cargo hash.
uint64_t currentCargoHash(const GameClient* client);
int32_t inventoryActionMenuHitTest(const GameClient* client, float x, float y);
int32_t hitTestCargoFilterDropdown(const GameClient* client, float x, float y);

}  // namespace halcyra
