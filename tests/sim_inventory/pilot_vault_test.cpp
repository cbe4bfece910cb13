// The vault and cargo pages' rules: pages of twenty, the used capacity, the action button's
// text and enabling, and the vault expansion request the press sends or holds back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/ui/ui_layout.h"
#include "rules/cargo_rules.h"
#include "station/inventory/inventory_panels_input.h"
#include "station/vault/pilot_vault.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra::testing {
namespace {

// Checks the vault rules first as plain functions, then through a docked client with a 1280 by 720
// window. The tests put the capacity in client.pilotStorage and the balance in net.burstBalance,
// read the button's text and state from vaultActionButton, and press at coordinates from
// computePanelLayout. A press that passes its checks goes out over the ServerLink as a
// transaction, and the local capacity stays as it was.
struct PilotVault : InventoryClient {
    void SetUp() override {
        InventoryClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
        dockAtNexus();
        client.stationPage = kVaultTransferPage;
    }
    UiRect button() const { return vaultActionButtonRect(computePanelLayout(&client)); }
};

// The count is the rows divided by twenty, rounded up, with a floor of one: 20 rows fill one page,
// 21 start a second, and an empty list still has a page to show.
TEST(InventoryPages, TwentyRowsAPageAndNeverNone) {
    struct Case {
        size_t rows;
        int32_t pages;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{40, 2}, Case{41, 3},
                         Case{400000, 20000}})
        EXPECT_EQ(inventoryPageCount(c.rows), c.pages) << c.rows << " rows";
}

TEST(InventoryPages, VaultCapacityCountsStacksByKindAndStartedThousands) {
    PilotStorage storage;
    storage.vaultCount = 3;
    storage.vault[0] = cargoItem(32, 1, 40);
    storage.vault[1] = cargoItem(35, 1, 40);
    storage.vault[2] = cargoItem(35, 1, 40);
    storage.vaultResources = {1500, 0, 0, 0};
    EXPECT_EQ(vaultUnitsUsed(storage), 9) << "3 + 2 x 2 + 2";
    // The 997 records after the three stacks are blank, yet each counts as one unit, which gives
    // 1006 in all.
    storage.vaultCount = 60000;  // a bad count reads the first 1000 stacks only
    EXPECT_EQ(vaultUnitsUsed(storage), 9 + 997);
}

// The price belongs to the step being bought: 200 to 400 costs 1,000 and 800 to 1000 costs 20,000.
// A balance one short, 4999 against 5,000, disables the button but keeps its text. A capacity that
// is not on the ladder, such as 700, is treated like the top step, whatever the balance.
TEST_F(PilotVault, TheExpansionButtonNamesTheNextStepAndItsPrice) {
    struct Case {
        uint16_t capacity;
        uint64_t balance;
        const char* label;
        bool enabled;
    };
    const Case cases[] = {
        {200, 1000, "EXPAND TO 400 CU \xC2\xB7 1,000 BURST", true},
        {400, 4999, "EXPAND TO 600 CU \xC2\xB7 5,000 BURST", false},
        {600, 10000, "EXPAND TO 800 CU \xC2\xB7 10,000 BURST", true},
        {800, 25000, "EXPAND TO 1000 CU \xC2\xB7 20,000 BURST", true},
        {1000, 1u << 30, "MAXIMUM VAULT CAPACITY", false},
        {700, 1u << 30, "MAXIMUM VAULT CAPACITY", false},
    };
    VaultActionButton b;
    for (const Case& c : cases) {
        client.pilotStorage.vaultCapacity = c.capacity;
        net.burstBalance = c.balance;
        vaultActionButton(&client, true, &b);
        EXPECT_EQ(b.label, c.label);
        EXPECT_EQ(b.enabled, c.enabled) << c.label;
    }
    // Stacks and resources must both be emptied here, because either one alone enables the
    // deposit.
    client.cargoEntries.clear();
    client.resourceAmounts = {};
    vaultActionButton(&client, false, &b);
    EXPECT_EQ(b.label, "DEPOSIT ALL CARGO");
    EXPECT_FALSE(b.enabled) << "an empty hold";
    client.resourceAmounts[1] = 5;
    vaultActionButton(&client, false, &b);
    EXPECT_TRUE(b.enabled) << "a resource row is cargo too";
}

TEST_F(PilotVault, ARightPressOnTheButtonSendsTheExpansionOnlyWhenItIsAffordable) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.pilotStorage.vaultCapacity = 800;
    // One BURST short of the 20,000 that the step from 800 costs. The press still returns true, so
    // a refused press counts as handled.
    net.burstBalance = 19999;
    const UiRect b = button();
    EXPECT_TRUE(handleVaultScreenPress(&client, b.x + b.width, b.y + b.height));
    client.pilotStorage.vaultCapacity = 1000;
    net.burstBalance = 1u << 30;
    EXPECT_TRUE(handleVaultScreenPress(&client, b.x, b.y));
    EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty())
        << "too little BURST, then no step left";

    // The large balance from the previous press is still set, so lowering the capacity is enough
    // to make a step available again.
    client.pilotStorage.vaultCapacity = 800;
    EXPECT_TRUE(handleVaultScreenPress(&client, b.x + 1, b.y + 1));
    const auto sent = link.received(MessageType::StarbaseTransaction, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 21);
    // The request carries the capacity being bought, 1000, not the 200 units added.
    EXPECT_EQ(u16At(sent[0], 17), 1000);
    EXPECT_EQ(client.pilotStorage.vaultCapacity, 800) << "the server's storage brings the change";
    EXPECT_EQ(client.itemMenuState, -1) << "the button is tested before the cells";
}

TEST_F(PilotVault, OfflineTheExpansionSaysWhyAndChangesNothing) {
    client.pilotStorage.vaultCapacity = 200;
    // More than the 1,000 this step costs, so the missing connection is what refuses the press.
    net.burstBalance = 5000;
    const UiRect b = button();
    EXPECT_TRUE(handleVaultScreenPress(&client, b.x + 1, b.y + 1));
    EXPECT_EQ(client.noticeText, "ACCOUNT STARBASE REQUIRES ONLINE MODE");
    EXPECT_EQ(client.pilotStorage.vaultCapacity, 200);
}

TEST_F(PilotVault, PressesAreRefusedWhereThePagesAreNotShown) {
    client.pilotStorage.vaultCapacity = 200;
    const UiRect b = button();
    struct Case {
        const char* name;
        void (*set)(GameClient&);
    };
    const Case cases[] = {
        {"in flight", [](GameClient& c) { c.docked = 0; }},
        {"escort mode", [](GameClient& c) { c.escortMode = 1; }},
        {"input held", [](GameClient& c) { c.inputHoldTimer = 0.5f; }},
        {"ship details page", [](GameClient& c) { c.stationPage = 0; }},
        {"cargo without a ship",
         [](GameClient& c) {
             c.stationPage = 2;
             c.pilotStorageReceived = 1;
             c.pilotStorage.activeShipId = 0;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh setup. Otherwise the first case would leave the client
        // undocked, and the later ones would pass for the wrong reason.
        SetUp();
        client.pilotStorage.vaultCapacity = 200;
        c.set(client);
        EXPECT_FALSE(handleVaultScreenPress(&client, b.x + 1, b.y + 1)) << c.name;
        EXPECT_TRUE(client.noticeText.empty()) << c.name;
    }
}

}  // namespace
}  // namespace halcyra::testing
