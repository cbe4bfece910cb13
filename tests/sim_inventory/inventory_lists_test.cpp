// The cargo and vault rows, their filters and keys, and where the cargo panel is available.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "station/inventory/cargo_panel.h"
#include "station/inventory/inventory_list.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

using InventoryLists = InventoryClient;

// Collects one resource's row amounts in list order. The isResource test is needed because item
// rows number their index from 0 as well, so an item at place 0 would otherwise pass for resource
// 0.
std::vector<uint32_t> resourceAmountsOf(const std::vector<InventoryEntry>& rows, uint32_t r) {
    std::vector<uint32_t> out;
    for (const InventoryEntry& row : rows)
        if (row.isResource && row.index == r) out.push_back(row.amount);
    return out;
}

// Amounts are thousandths of a cargo unit, so a full row stands for one unit. 2500 gives rows of
// 1000, 1000 and 500, while zero and negative amounts give no row at all.
TEST_F(InventoryLists, ResourcesFillRowsOfAThousandWithTheRemainderLast) {
    const uint32_t limit = resourceHoldLimit(client.activeShipClass);
    struct Case {
        const char* name;
        int32_t amount;
        std::vector<uint32_t> rows;
    };
    const Case cases[] = {
        {"none", 0, {}},
        {"one thousandth", 1, {1}},
        {"exactly one unit", 1000, {1000}},
        {"two and a half", 2500, {1000, 1000, 500}},
        {"below zero counts as none", -40, {}},
    };
    for (const Case& c : cases) {
        client.resourceAmounts = {c.amount, 0, 0, 0};
        EXPECT_EQ(resourceAmountsOf(cargoRows(), 0), c.rows) << c.name;
    }
    // Above the hold limit only the limit is listed.
    client.resourceAmounts = {0, 0, 0, static_cast<int32_t>(limit) + 5000};
    // Only the sum is compared, because the number of rows depends on the limit of the active ship
    // class. The excess of 5000 must not show up in it.
    uint64_t listed = 0;
    for (uint32_t a : resourceAmountsOf(cargoRows(), 3))
        listed += a;
    EXPECT_EQ(listed, limit);
}

TEST_F(InventoryLists, ItemRowsFollowTheResourcesInCargoOrder) {
    client.resourceAmounts = {1500, 0, 0, 200};
    client.cargoEntries = {cargoItem(18, 2, 50), ammoStack(kind::RailgunSlugs, 300)};
    const std::vector<InventoryEntry> rows = cargoRows();
    // 1500 fills two rows, 200 a third, and the two items follow. The assertion ends the test on a
    // shorter list, before the indexing below could run past it.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].index, 0u);
    // For a resource row the index is the resource's number, not its place in the list: resources
    // 1 and 2 hold nothing and get no row, so the third row already belongs to resource 3.
    EXPECT_EQ(rows[2].index, 3u) << "DEPLETED URANIUM after ALLOY";
    EXPECT_EQ(rows[2].record.size, 1) << "a resource row's record holds only size 1";
    EXPECT_EQ(rows[2].record.present, 0);
    EXPECT_FALSE(rows[3].isResource);
    // Item rows start again at 0 with their place in the cargo, which is why an index means
    // nothing without isResource.
    EXPECT_EQ(rows[3].index, 0u);
    EXPECT_EQ(rows[4].index, 1u);
    EXPECT_EQ(rows[4].record.kind, kind::RailgunSlugs);
}

TEST_F(InventoryLists, TheVaultSideListsTheStoredAssetsOnlyOnTheTransferPage) {
    dockAtNexus();
    client.cargoEntries = {cargoItem(18, 2, 50)};
    client.pilotStorage.vaultResources = {0, 3000, 0, 0};
    client.pilotStorage.vaultCount = 2;
    client.pilotStorage.vault[0] = cargoItem(40, 1, 10);
    client.pilotStorage.vault[1] = cargoItem(29, 1, 10);
    client.pilotStorage.vault[2] = cargoItem(30, 1, 10);  // past the count: not listed
    std::vector<InventoryEntry> rows;

    client.stationPage = kVaultTransferPage;
    expandCargoRows(&client, rows);
    // Three rows for the 3000 stored and two for the counted items. The third vault record is
    // filled in but lies past the count, so the last row is kind 29.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(resourceAmountsOf(rows, 1), (std::vector<uint32_t>{1000, 1000, 1000}));
    EXPECT_EQ(rows[4].record.kind, 29);

    client.shipInfoOpen = 1;  // the ship information panel shows the hold
    // Still docked on the transfer page, yet the open panel takes precedence. The same vector is
    // passed again and its rows are replaced; if they were appended, there would be six.
    expandCargoRows(&client, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].record.kind, 18);

    // A vault count past the array lists the array.
    client.shipInfoOpen = 0;
    client.pilotStorage.vaultCount = 60000;
    expandCargoRows(&client, rows);
    // The count of 60000 is cut to the size of the array. The test filled just three records, so
    // rows are listed by position up to the count and not by what a record contains.
    EXPECT_EQ(rows.size(), 3u + kVaultStackLimit);
}

TEST_F(InventoryLists, DockedWithoutAShipTheCargoSideIsEmpty) {
    dockAtNexus();
    client.pilotStorageReceived = 1;
    // Ship id 0 means no active ship. The hold data below stays filled, so the empty list comes
    // from the missing ship and not from an empty hold; with id 7 the same data gives four
    // resource rows and one item.
    client.pilotStorage.activeShipId = 0;
    client.resourceAmounts = {4000, 0, 0, 0};
    client.cargoEntries = {cargoItem(18, 2, 50)};
    std::vector<InventoryEntry> rows;
    expandCargoRows(&client, rows);
    EXPECT_TRUE(rows.empty());
    client.pilotStorage.activeShipId = 7;
    expandCargoRows(&client, rows);
    EXPECT_EQ(rows.size(), 5u);
}

// Classes run from 1 to 6, and the filter's mask bit for a class is 1 shifted left by the class
// less one: class 3, weapons, is bit 4. An ammunition stack stays ammunition with no rounds left,
// and a kind the rules don't know lands in the last class rather than in none, so a filter can
// still show it.
TEST(InventoryFilter, EachKindFallsInOneClass) {
    struct Case {
        const char* name;
        InventoryEntry row;
        int32_t cls;
    };
    const Case cases[] = {
        {"resource", resourceEntry(2, 10), 1},
        {"slugs", itemEntry(0, ammoStack(kind::RailgunSlugs, 5)), 2},
        {"missiles", itemEntry(0, ammoStack(kind::BasicMissiles, 0)), 2},
        {"pulse cannon", itemEntry(0, cargoItem(16, 1, 1)), 3},
        {"railgun", itemEntry(0, cargoItem(kind::KestrelRailgun, 1, 1)), 3},
        {"missile rack", itemEntry(0, cargoItem(25, 1, 1)), 3},
        {"propulsion system", itemEntry(0, cargoItem(32, 1, 1)), 4},
        {"sensor array", itemEntry(0, cargoItem(37, 1, 1)), 4},
        {"mining lasers", itemEntry(0, cargoItem(29, 1, 1)), 5},
        {"mining resonator", itemEntry(0, cargoItem(9, 1, 1)), 5},
        {"salvage converter", itemEntry(0, cargoItem(15, 1, 1)), 6},
        {"blueprint", itemEntry(0, knowledgeItem(52, 1, 3)), 6},
        {"unknown kind", itemEntry(0, cargoItem(200, 1, 1)), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inventoryFilterClass(c.row), c.cls) << c.name;
}

TEST_F(InventoryLists, AFilterKeepsTheRowsOfItsClassesAndCountsThem) {
    client.resourceAmounts = {2000, 0, 0, 0};
    client.cargoEntries = {cargoItem(18, 1, 1), ammoStack(kind::RailgunSlugs, 9),
                           cargoItem(29, 1, 1), cargoItem(15, 1, 1), cargoItem(33, 1, 1)};
    // Built once, before the loop narrows the filter, so the counts describe the whole hold: 2000
    // gives two rows and each of the five items falls in a different class, seven in all.
    const auto options = buildInventoryFilterOptions(&client);
    struct Case {
        size_t option;
        const char* label;
        uint8_t mask;
        int32_t count;
    };
    const Case cases[] = {
        {0, "All items", 63, 7}, {1, "Resources", 1, 2},    {2, "Ammunition", 2, 1},
        {3, "Weapons", 4, 1},    {4, "Ship Systems", 8, 1}, {5, "Mining", 16, 1},
        {6, "Modules", 32, 1},
    };
    std::vector<InventoryEntry> rows;
    for (const Case& c : cases) {
        EXPECT_EQ(options[c.option].label, c.label);
        EXPECT_EQ(options[c.option].mask, c.mask) << c.label;
        EXPECT_EQ(options[c.option].count, c.count) << c.label;
        client.cargoFilterMask = c.mask;
        filterInventoryEntries(&client, rows);
        EXPECT_EQ(static_cast<int32_t>(rows.size()), c.count) << c.label;
    }
    client.cargoFilterMask = 1;
    filterInventoryEntries(&client, rows);
    // A matching row count alone would not show that the right rows were kept.
    for (const InventoryEntry& row : rows)
        EXPECT_TRUE(row.isResource);
}

TEST_F(InventoryLists, TheSelectionIsARowOfTheFilteredListOrNone) {
    client.resourceAmounts = {1000, 0, 0, 0};
    client.cargoEntries = {cargoItem(18, 1, 1), cargoItem(15, 1, 1)};
    client.cargoFilterMask = 32;  // modules only: the converter is row 0
    std::vector<InventoryEntry> list;
    client.selectedCargoEntry = 0;
    const InventoryEntry* entry = selectedInventoryEntry(&client, list);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->record.kind, 15);
    // The selection counts rows of the filtered list, while the entry's index still gives the
    // place in the cargo. Here row 0 is cargo item 1; mixing the two would act on the wrong stack.
    EXPECT_EQ(entry->index, 1u);
    // 1 is the first position past this one-row list, although the cargo itself has an item there.
    for (int32_t selected : {-1, 1, 99}) {
        client.selectedCargoEntry = selected;
        EXPECT_EQ(selectedInventoryEntry(&client, list), nullptr) << selected;
    }
}

// The key is 210000 plus 200000 for each step of the selection, plus 100000 on the vault side,
// plus the row's index, less 10000 for an item. With selection 2 and index 3, the resource gives
// 610003 and the item 600003, so equal indexes don't collide.
TEST_F(InventoryLists, TheEntryKeyTellsSideSelectionAndRowApart) {
    client.selectedCargoEntry = 2;
    EXPECT_EQ(inventoryEntryKey(&client, resourceEntry(3, 10)), 210000 + 400000 + 3);
    EXPECT_EQ(inventoryEntryKey(&client, itemEntry(3, cargoItem(18, 1, 1))),
              210000 + 400000 + 3 - 10000);
    dockAtNexus();
    client.stationPage = kVaultTransferPage;
    client.selectedVaultEntry = 1;
    // The vault side uses its own selection: 210000 + 100000 + 200000 + 5 - 10000 is 500005.
    EXPECT_EQ(inventoryEntryKey(&client, itemEntry(5, cargoItem(18, 1, 1))),
              210000 + 100000 + 200000 + 5 - 10000);
}

TEST_F(InventoryLists, TheCargoHashFollowsTheHoldOrTheKeptVaultHash) {
    const uint64_t before = currentCargoHash(&client);
    client.cargoEntries.push_back(cargoItem(18, 1, 1));
    EXPECT_NE(currentCargoHash(&client), before);
    dockAtNexus();
    client.stationPage = kVaultTransferPage;
    client.vaultViewHash = 0x1234;
    // On the transfer page the kept hash is returned as it stands and is not computed from the
    // hold, so whoever changes the vault view has to renew vaultViewHash.
    EXPECT_EQ(currentCargoHash(&client), 0x1234u);
}

// What a quantity means depends on the row: the amount of a resource, the rounds of an ammunition
// stack, the copies of a knowledge item, and 1 for any other item. An empty ammunition stack
// counts 0 although its row exists.
TEST(InventoryQuantity, RowsCountTheirAmountRoundsOrCopies) {
    EXPECT_EQ(inventoryEntryQuantity(resourceEntry(0, 640)), 640u);
    EXPECT_EQ(inventoryEntryQuantity(itemEntry(0, ammoStack(kind::BasicMissiles, 180))), 180u);
    EXPECT_EQ(inventoryEntryQuantity(itemEntry(0, ammoStack(kind::RailgunSlugs, 0))), 0u);
    EXPECT_EQ(inventoryEntryQuantity(itemEntry(0, knowledgeItem(53, 12, 9))), 12u);
    EXPECT_EQ(inventoryEntryQuantity(itemEntry(0, cargoItem(18, 3, 90))), 1u);
}

TEST_F(InventoryLists, EmptyAmmunitionStacksAreCounted) {
    client.cargoEntries = {ammoStack(kind::RailgunSlugs, 0), ammoStack(kind::BasicMissiles, 0),
                           ammoStack(kind::BasicMissiles, 4), cargoItem(18, 1, 1)};
    // Neither the stack with four rounds nor the module counts, which leaves two.
    EXPECT_EQ(emptyAmmoStackUnits(&client), 2);
}

// Each case starts from the same closed state in flight and changes just what its name says. The
// setters are lambdas without captures, as they must convert to plain function pointers.
TEST_F(InventoryLists, TheCargoPanelIsAvailableOnItsPages) {
    struct Case {
        const char* name;
        void (*set)(InventoryClient&);
        bool available;
    };
    const Case cases[] = {
        {"in flight", [](InventoryClient&) {}, false},
        {"ship information cargo page",
         [](InventoryClient& t) {
             t.client.shipInfoOpen = 1;
             t.client.shipPanelPage = 2;
         },
         true},
        {"ship information details page",
         [](InventoryClient& t) {
             t.client.shipInfoOpen = 1;
             t.client.shipPanelPage = 0;
         },
         false},
        {"docked on the vault transfer page",
         [](InventoryClient& t) {
             t.dockAtNexus();
             t.client.stationPage = 3;
         },
         true},
        {"docked on the cargo page",
         [](InventoryClient& t) {
             t.dockAtNexus();
             t.client.stationPage = 2;
         },
         true},
        {"docked on the cargo page without a ship",
         [](InventoryClient& t) {
             t.dockAtNexus();
             t.client.stationPage = 2;
             // The missing ship matters only once the storage has arrived: the case before differs
             // in this flag alone and has the panel.
             t.client.pilotStorageReceived = 1;
         },
         false},
        {"docked on the hangar page",
         [](InventoryClient& t) {
             t.dockAtNexus();
             t.client.stationPage = 4;
         },
         false},
        {"out of the world",
         [](InventoryClient& t) {
             t.client.shipInfoOpen = 1;
             t.client.shipPanelPage = 2;
             // Overrides a page that would otherwise show the cargo.
             t.client.outOfWorld = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        // The cases share one client, so each field a setter touches is put back here, and fly()
        // undoes the docking. A new case that sets another field needs its reset here too, or it
        // leaks into the cases after it.
        client.shipInfoOpen = 0;
        client.shipPanelPage = 0;
        client.outOfWorld = 0;
        client.pilotStorageReceived = 0;
        client.stationPage = 0;
        fly();
        c.set(*this);
        EXPECT_EQ(isCargoPanelAvailable(&client), c.available) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
