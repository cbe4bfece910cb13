/*
 * Builds the rows of the cargo and vault lists and answers questions about the selected one. Rows
 * are rebuilt from the client's state on each request: resources first, split into rows of limited
 * size, then items in storage order, with the filter applied while building. The side in use picks
 * the storage, the filter mask and the selection together, so these stay in step. A selection
 * counts rows of the filtered list, whereas a row's index points into the unfiltered storage.
 */
#include "station/inventory/inventory_list.h"

#include <algorithm>
#include <span>

#include "client/game_client.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

// The most one resource row shows; larger amounts spread over several rows.
constexpr uint32_t kResourceRowAmount = 1000;

constexpr std::array<std::string_view, kInventoryFilterCount> kFilterLabels = {
    "All items", "Resources", "Ammunition", "Weapons", "Ship Systems", "Mining", "Modules",
};
// Bit n - 1 stands for filter class n, in the order of the labels. The first mask has all six bits
// set: 1 + 2 + 4 + 8 + 16 + 32 = 63.
constexpr std::array<uint8_t, kInventoryFilterCount> kFilterMasks = {63, 1, 2, 4, 8, 16, 32};

InventoryEntry resourceRow(uint32_t resource, uint32_t amount) {
    InventoryEntry row;
    row.isResource = 1;
    row.index = resource;
    // Fits in 16 bits, as callers pass at most 1000.
    row.amount = static_cast<uint16_t>(amount);
    row.record = ItemRecord{};
    row.record.kind = 0;
    row.record.size = 1;
    return row;
}

// A vault at its limits holds 400 000 resource rows: they are written in one block per resource,
// and not at all when the filter drops them.
void appendResourceRows(std::span<const uint32_t, 4> amounts, uint8_t mask,
                        std::vector<InventoryEntry>& rows) {
    if ((mask & 1) == 0) return;
    rows.reserve(rows.size() + static_cast<size_t>(cargoUnitsWithResources(0, amounts)));
    for (uint32_t resource = 0; resource < 4; ++resource) {
        const uint32_t a = amounts[resource];
        if (a == 0) continue;
        // Rounds up, so a remainder gets its own row: 2500 makes 3 rows.
        const uint32_t count = (a + kResourceRowAmount - 1) / kResourceRowAmount;
        rows.resize(rows.size() + count, resourceRow(resource, kResourceRowAmount));
        // The block was filled with full rows, so the last is corrected to the remainder: 2500 -
        // 2000 = 500. An exact 2000 leaves its second row at 1000.
        rows.back().amount = static_cast<uint16_t>(a - kResourceRowAmount * (count - 1));
    }
}

void appendItemRows(std::span<const ItemRecord> items, uint8_t mask,
                    std::vector<InventoryEntry>& rows) {
    rows.reserve(rows.size() + items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        InventoryEntry row;
        // The position in the storage, kept even when earlier items are filtered out, because
        // actions address the stack by it.
        row.index = static_cast<uint32_t>(i);
        row.record = items[i];
        if (filterKeepsEntry(mask, row)) rows.push_back(row);
    }
}

void vaultRows(const GameClient* client, uint8_t mask, std::vector<InventoryEntry>& rows) {
    rows.clear();
    const PilotStorage& storage = client->pilotStorage;
    // The stored count is held to the array's size, so the span can't reach past the end.
    const size_t count = std::min<size_t>(storage.vaultCount, storage.vault.size());
    appendResourceRows(storage.vaultResources, mask, rows);
    appendItemRows(std::span<const ItemRecord>(storage.vault).first(count), mask, rows);
}

void cargoRows(const GameClient* client, uint8_t mask, std::vector<InventoryEntry>& rows) {
    rows.clear();
    const std::array<uint32_t, 4> amounts = cappedResourceAmounts(
        std::span<const int32_t, 4>(client->resourceAmounts), client->activeShipClass);
    appendResourceRows(amounts, mask, rows);
    appendItemRows(client->cargoEntries, mask, rows);
}

// The cargo side lists nothing while docked without a ship to carry it.
void cargoSideRows(const GameClient* client, uint8_t mask, std::vector<InventoryEntry>& rows) {
    if (isDockedWithoutShip(client))
        rows.clear();
    else
        cargoRows(client, mask, rows);
}

}  // namespace

// The open ship panel wins over the station page behind it, so the cargo side is in use there.
bool isVaultSideInUse(const GameClient* client) {
    return client->docked && !client->shipInfoOpen && client->stationPage == kVaultTransferPage;
}

void listCargoRows(const GameClient* client, std::vector<InventoryEntry>& rows) {
    // Lists the hold even while docked without a ship, where expandCargoRows shows an empty cargo
    // side.
    cargoRows(client, kAllItemsFilter, rows);
}

void expandCargoRows(const GameClient* client, std::vector<InventoryEntry>& rows) {
    if (isVaultSideInUse(client))
        vaultRows(client, kAllItemsFilter, rows);
    else
        cargoSideRows(client, kAllItemsFilter, rows);
}

int32_t inventoryFilterClass(const InventoryEntry& row) {
    if (row.isResource != 0) return 1;
    const uint8_t k = row.record.kind;
    if (k == kind::RailgunSlugs || k == kind::BasicMissiles) return 2;
    if (isWeaponKind(k)) return 3;
    if (isShipSystemKind(k)) return 4;
    if (k == kind::MiningLasers || k == kind::MiningResonator) return 5;
    // Whatever no test above claims counts as a module, so a new item kind lands here until it
    // gets its own test.
    return 6;
}

bool filterKeepsEntry(uint8_t mask, const InventoryEntry& row) {
    // Classes start at 1 and bits at 0: a weapon, class 3, is kept when the bit of value 4 is set.
    return ((mask >> (inventoryFilterClass(row) - 1)) & 1) != 0;
}

void filterInventoryEntries(const GameClient* client, std::vector<InventoryEntry>& rows) {
    if (isVaultSideInUse(client))
        vaultRows(client, client->vaultFilterMask, rows);
    else
        cargoSideRows(client, client->cargoFilterMask, rows);
}

void filterCargoSideEntries(const GameClient* client, std::vector<InventoryEntry>& rows) {
    cargoSideRows(client, client->cargoFilterMask, rows);
}

void clampCargoListView(GameClient* client) {
    std::vector<InventoryEntry> rows;
    // Takes the cargo side even when the vault is in use, since the fields clamped below belong to
    // cargo.
    filterCargoSideEntries(client, rows);
    const int32_t count = static_cast<int32_t>(rows.size());
    client->selectedCargoEntry = std::clamp(client->selectedCargoEntry, 0, std::max(0, count - 1));
    // The last page is the one holding the last row. An empty list gives page 0.
    client->cargoListPage =
        std::clamp(client->cargoListPage, 0, std::max(0, (count - 1) / kInventoryRowsPerPage));
}

std::array<InventoryFilterOption, kInventoryFilterCount> buildInventoryFilterOptions(
    const GameClient* client) {
    std::vector<InventoryEntry> rows;
    // Counted from the unfiltered rows, so the numbers don't change with the chosen filter.
    expandCargoRows(client, rows);
    std::array<InventoryFilterOption, kInventoryFilterCount> options{};
    for (size_t i = 0; i < kInventoryFilterCount; ++i) {
        options[i].label = kFilterLabels[i];
        options[i].mask = kFilterMasks[i];
    }
    // Option 0 takes the total; classes 1 to 6 match the positions of the other options.
    options[0].count = static_cast<int32_t>(rows.size());
    for (const InventoryEntry& row : rows)
        ++options[static_cast<size_t>(inventoryFilterClass(row))].count;
    return options;
}

const InventoryEntry* selectedInventoryEntry(const GameClient* client,
                                             std::vector<InventoryEntry>& list) {
    filterInventoryEntries(client, list);
    const int32_t selected =
        isVaultSideInUse(client) ? client->selectedVaultEntry : client->selectedCargoEntry;
    if (selected < 0 || static_cast<size_t>(selected) >= list.size()) return nullptr;
    // Points into the caller's list, so it holds only until that list is changed or rebuilt.
    return &list[static_cast<size_t>(selected)];
}

int32_t inventoryEntryKey(const GameClient* client, const InventoryEntry& entry) {
    const bool vault = isVaultSideInUse(client);
    const int64_t selected = vault ? client->selectedVaultEntry : client->selectedCargoEntry;
    // Mixes side, selected position, kind of row and index into one number. Cargo item 5 at
    // position 2 gives 210000 + 400000 + 5 - 10000 = 600005; on the vault side it would be 700005.
    const int64_t key = 210000 + 100000 * int64_t{vault} + 200000 * selected +
                        int64_t{entry.index} - (entry.isResource ? 0 : 10000);
    return static_cast<int32_t>(key);
}

uint32_t inventoryEntryQuantity(const InventoryEntry& row) {
    if (row.isResource != 0) return row.amount;
    const ItemRecord& item = row.record;
    if (isAmmoKind(item.kind)) return item.ammoCount();
    // Copies of a knowledge item are counted in its first parameter.
    if (isKnowledgeKind(item.kind)) return item.params[0];
    return 1;
}

int32_t emptyAmmoStackUnits(const GameClient* client) {
    // Each empty stack counts as one unit, whatever its size.
    return static_cast<int32_t>(std::count_if(
        client->cargoEntries.begin(), client->cargoEntries.end(),
        [](const ItemRecord& item) { return isAmmoKind(item.kind) && item.ammoCount() == 0; }));
}

uint64_t currentCargoHash(const GameClient* client) {
    // The vault's hash is read as stored, while the cargo hash is worked out anew from the ship
    // record on each call.
    if (isVaultSideInUse(client)) return client->vaultViewHash;
    ShipRecord record;
    return buildActiveShipRecord(client, record).cargoHash();
}

}  // namespace halcyra
