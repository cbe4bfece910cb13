// The pilot vault and the ship's cargo pages at 1280 x 720, stacked into vault_page.png for people
// to look at: the vault's first page with a selected item and the longest cargo status line under
// its actions, its last page holding one card, the
// cargo page with the filter dropdown open, the cargo page filtered to resources and weapons with
// a resource inspected, the overlay's cargo page with a card's action popup, and the overlay's
// cargo page with a filter that hides every row. A warm vault or cargo frame whose action labels
// and status line are too long for a string's own buffer allocates nothing.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "station/inventory/inventory_actions.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels_input.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/vault/pilot_vault.h"
#include "tests/sim_inventory/inventory_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/queued_texts.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kLongestStatus = "NO CARGO RESPONSE \xC2\xB7 CHECK CARGO BEFORE RETRY";

class VaultPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        GameClient& c = client_;
        c.outOfWorld = 0;
        c.frontScreen = 0;
        c.activeShipClass = 4;
        c.entities[0].alive = 1;
        c.nexusDockPoint = {c.entities[0].x, c.entities[0].y};
        c.docked = 1;
        c.pilotStorageReceived = 1;
        c.pilotStorage.activeShipId = 3;
        PilotStorage& s = c.pilotStorage;
        s.vaultCapacity = 800;
        s.vaultResources = {2500, 0, 700, 0};
        const uint8_t kinds[] = {16, 34, 35, 32, 8, 27, 12, 4};
        s.vaultCount = 22;
        for (uint16_t i = 0; i < s.vaultCount; ++i)
            s.vault[i] = testing::moduleItem(kinds[i % 8], 1, static_cast<uint8_t>(20 + 3 * i));
        c.cargoEntries = {testing::ammoStack(kind::RailgunSlugs, 650),
                          testing::ammoStack(kind::BasicMissiles, 0),
                          testing::moduleItem(16, 1, 88), testing::moduleItem(34, 1, 55),
                          testing::moduleItem(12, 1, 70)};
        c.resourceAmounts = {1200, 300, 0, 0};
    }

    void page(std::vector<uint8_t>& out, bool buttons, bool vault) {
        captureOverBackground(
            [&] { drawPilotVault(&client_, computePanelLayout(&client_), buttons, vault); }, out);
    }
};

TEST_F(VaultPage, DrawsTheVaultAndCargoPagesInTheirStates) {
    std::vector<uint8_t> out;
    out.reserve(6 * kFrameBytes);
    const PanelLayout layout = computePanelLayout(&client_);

    client_.stationPage = 3;
    client_.selectedVaultEntry = 5;
    testing::pointMouseInto(&client_, vaultActionButtonRect(layout));
    client_.cargoStatusText = kLongestStatus;
    page(out, true, true);
    ASSERT_FALSE(HasFatalFailure());
    client_.cargoStatusText.clear();

    client_.vaultListPage = 9;  // clamped to the last page
    page(out, true, true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client_.vaultListPage, 1);

    client_.stationPage = 2;
    client_.cargoFilterDropdownOpen = 1;
    client_.selectedCargoEntry = 3;
    testing::pointMouseInto(&client_, inventoryFilterRowRect(layout, 2));
    page(out, true, false);
    ASSERT_FALSE(HasFatalFailure());

    client_.cargoFilterDropdownOpen = 0;
    client_.cargoFilterMask = 1 | 4;  // resources and weapons
    client_.selectedCargoEntry = 1;
    page(out, true, false);
    ASSERT_FALSE(HasFatalFailure());

    // In flight the overlay's cargo page: a card's action popup where it was clicked.
    client_.docked = 0;
    client_.nexusDockPoint = {9000.0f, 9000.0f};
    client_.shipInfoOpen = 1;
    client_.shipPanelPage = 2;
    client_.cargoFilterMask = 63;
    const UiRect card = inventoryCardRect(layout, 6);
    ASSERT_TRUE(
        selectInventoryRow(&client_, card.x + 0.6f * card.width, card.y + 0.5f * card.height));
    page(out, false, false);
    ASSERT_FALSE(HasFatalFailure());

    client_.actionPopupOpen = 0;
    client_.cargoFilterMask = 16;  // mining modules only: none held
    page(out, false, false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client_.selectedCargoEntry, 0) << "an empty list selects its row 0";

    ASSERT_TRUE(savePage(VAULT_PAGE, out));
}

TEST_F(VaultPage, AWarmFrameWithLongLabelsAllocatesNothingAndShowsTheStatusLine) {
    // Resource rows: an item row's inspection card composes its stat sheet every frame.
    struct Case {
        const char* name;
        int32_t stationPage;
        std::string_view label;  // one of the labels it shows
    };
    const Case cases[] = {
        {"the vault's first resource row", 3, "LOAD SELECTED QUANTITY"},
        {"the hold's first resource row", 2, "DEPOSIT ALL OF THIS RESOURCE"},
    };
    for (const Case& c : cases) {
        GameClient& g = client_;
        g.stationPage = c.stationPage;
        g.selectedVaultEntry = 0;
        g.selectedCargoEntry = 0;
        g.cargoStatusText = kLongestStatus;
        const bool vault = c.stationPage == 3;
        std::vector<InventoryEntry> list;
        const InventoryEntry* row = selectedInventoryEntry(&g, list);
        ASSERT_NE(row, nullptr) << c.name;
        bool shown = false;
        for (const int32_t code : listInventoryActions(&g, *row))
            shown = shown || inventoryActionLabel(&g, code, *row, vault) == c.label;
        ASSERT_TRUE(shown) << c.name;
        EXPECT_EQ(testing::allocationsOnceWarm([&] {
                      drawOverBackground(
                          [&] { drawPilotVault(&g, computePanelLayout(&g), true, vault); });
                  }),
                  0)
            << c.name;
        drawPilotVault(&g, computePanelLayout(&g), true, vault);
        const TextItem* status = testing::queuedText(g.textOverlay, kLongestStatus);
        ASSERT_NE(status, nullptr) << c.name;
        const UiRect line = inventoryActionsStatusRect(computePanelLayout(&g));
        EXPECT_TRUE(rectContains(line, status->rect.x, status->rect.y)) << c.name;
        flushAllLayers(&g);
    }
}

}  // namespace
}  // namespace halcyra
