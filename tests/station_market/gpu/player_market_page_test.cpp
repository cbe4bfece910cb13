// The trading outpost's component tabs drawn at 1280 x 720 and stacked into
// player_market_page.png for people to look at: PLAYER MARKET with a full page of listings, a
// search typed and another pilot's listing selected (BUY ITEM); MY LISTINGS on its last page with
// a held listing selected (COLLECT TO CARGO); MY CARGO with a stack selected, its asking price and
// SELL TO SHOP; STATION SHOP in CONCORD FORGE's zone with the tuning selected, and elsewhere
// (NO MATCHING STATION STOCK). Beside it the pager's counts and an unchanged page's allocations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/item_kinds.h"
#include "station/market/market_layout.h"
#include "station/market/market_selection.h"
#include "station/market/player_market_screen.h"
#include "station/market/trading_outpost_screen.h"
#include "tests/rules/test_ships.h"
#include "tests/station_market/gpu/market_page_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

constexpr int kWidth = testing::kMarketPageWidth;
constexpr int kHeight = testing::kMarketPageHeight;

// The longest seller name a listing holds (20 bytes, no NUL).
constexpr std::string_view kLongSeller = "QUARTERMASTER-VELKOR";

class PlayerMarketPage : public testing::MarketPageTest {
protected:
    void SetUp() override {
        MarketPageTest::SetUp();
        if (HasFatalFailure()) return;
        snapshot().present(0, 492000, 491000);
    }
    // A page of `count` listings out of `total`, listing i of kind 2 + 3i.
    void listings(uint8_t count, uint32_t page, uint32_t total, bool own) {
        testing::MarketSnapshotWriter w = snapshot();
        w.page(count, page, total);
        const uint64_t prices[4] = {1000000000, 48250, 975, 1};
        const uint8_t qualities[4] = {99, 71, 44, 86};
        for (int i = 0; i < count; ++i)
            w.listing(i, 9000 + i, prices[i % 4],
                      testing::marketItem(static_cast<uint8_t>(2 + 3 * i), qualities[i % 4]),
                      i % 3 == 0 ? kLongSeller : std::string_view("NOVA"), own, own && i == 0);
    }
    void cargo() {
        client_.cargoEntries.clear();
        for (int i = 0; i < 7; ++i)
            client_.cargoEntries.push_back(testing::marketItem(static_cast<uint8_t>(4 + 5 * i),
                                                               static_cast<uint8_t>(40 + 9 * i)));
        // One stack the shop buys back.
        client_.cargoEntries[3] = testing::weaponItem(19);
    }
    void drawOutpost() { drawTradingOutpost(&client_); }
};

TEST_F(PlayerMarketPage, DrawsEachComponentTab) {
    std::vector<uint8_t> page;
    page.reserve(5 * kFrameBytes);

    // 0: PLAYER MARKET, page 1 of 3, a search typed, NOVA's listing selected.
    client_.marketTab = kMarketTabPlayerMarket;
    listings(12, 0, 30, false);
    client_.marketSearchText = "PULSE";
    client_.marketSearchField.focused = 1;
    client_.marketSelectedRow = 5;
    testing::pointMouseInto(&client_, marketControlRect(&client_, kMarketFirstCard + 2));
    captureOverBackground([&] { drawOutpost(); }, page);

    // 1: MY LISTINGS on the last page of two: one listing, held for collection, selected.
    client_.marketTab = kMarketTabMyListings;
    client_.marketSearchText.clear();
    client_.marketSearchField.focused = 0;
    listings(1, 1, 13, true);
    client_.marketSelectedRow = 0;
    testing::pointMouseInto(&client_, marketControlRect(&client_, kMarketAction));
    captureOverBackground([&] { drawOutpost(); }, page);

    // 2: MY CARGO: a stack selected, its asking price typed, the pointer on SELL TO SHOP.
    client_.marketTab = kMarketTabMyCargo;
    cargo();
    client_.marketSelectedRow = 3;
    client_.tradePriceText = "1000000000";
    client_.tradePriceField.focused = 1;
    testing::pointMouseInto(&client_, marketControlRect(&client_, kMarketSellToShop));
    captureOverBackground([&] { drawOutpost(); }, page);

    // 3: STATION SHOP in CONCORD FORGE's zone, the tuning selected.
    client_.marketTab = kMarketTabStationShop;
    client_.tradePriceField.focused = 0;
    client_.currentZoneKind = 0;
    client_.marketSelectedRow = 0;
    client_.mouseX = -100;
    captureOverBackground([&] { drawOutpost(); }, page);

    // 4: STATION SHOP anywhere else: no stock; a request in flight disables REFRESH.
    client_.currentZoneKind = 2;
    client_.pendingMarketRequestId = 3;
    drawOutpost();
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "NO MATCHING STATION STOCK"));
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "Page 1/1"));
    client_.textOverlay.clear();
    client_.geometryBatch.clear();
    captureOverBackground([&] { drawOutpost(); }, page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(PLAYER_MARKET_PAGE, page));
}

TEST_F(PlayerMarketPage, ThePagerCountsTheTabsEntries) {
    cargo();
    const struct {
        const char* name;
        int32_t tab;
        uint8_t count;
        uint32_t page, total;
        int32_t zone;
        int32_t carriedPage;
        MarketGridPages expected;
    } cases[] = {
        {"13 own listings: page 1 of 2", kMarketTabMyListings, 12, 0, 13, 2, 0, {13, 0, 2}},
        {"the second page holds one", kMarketTabMyListings, 1, 1, 13, 2, 0, {13, 1, 2}},
        {"no listings: page 1 of 1", kMarketTabPlayerMarket, 0, 0, 0, 2, 0, {0, 0, 1}},
        {"the carried stacks", kMarketTabMyCargo, 0, 0, 0, 2, 0, {7, 0, 1}},
        {"the tuning in CONCORD FORGE's zone", kMarketTabStationShop, 0, 0, 0, 0, 0, {1, 0, 1}},
        {"no tuning elsewhere", kMarketTabStationShop, 0, 0, 0, 2, 0, {0, 0, 1}},
        {"a total at the top of its range",
         kMarketTabPlayerMarket,
         12,
         0,
         UINT32_MAX,
         2,
         0,
         {UINT32_MAX, 0, 357913942}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client_.marketTab = c.tab;
        client_.currentZoneKind = c.zone;
        client_.carriedItemsPage = c.carriedPage;
        snapshot().page(c.count, c.page, c.total);
        const MarketGridPages p = marketGridPages(&client_);
        EXPECT_EQ(p.entries, c.expected.entries);
        EXPECT_EQ(p.page, c.expected.page);
        EXPECT_EQ(p.pageCount, c.expected.pageCount);
    }

    // Without a snapshot the listing tabs have nothing to page.
    client_.marketTab = kMarketTabPlayerMarket;
    client_.marketStatePresent = 0;
    EXPECT_EQ(marketGridPages(&client_).entries, 0u);
    EXPECT_EQ(marketGridPages(&client_).pageCount, 1u);
}

// The action names what CONFIRM would do with the selected listing.
TEST_F(PlayerMarketPage, TheActionFollowsTheSelectedListing) {
    const struct {
        const char* name;
        bool own, held;
        const char* action;
    } cases[] = {
        {"another pilot's listing", false, false, "BUY ITEM"},
        {"an own listing on sale", true, false, "CANCEL LISTING"},
        {"an own listing held for collection", true, true, "COLLECT TO CARGO"},
    };
    client_.marketTab = kMarketTabMyListings;
    client_.marketSelectedRow = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MarketSnapshotWriter w = snapshot();
        w.page(1, 0, 1);
        w.listing(0, 77, 1500, testing::marketItem(9, 60), kLongSeller, c.own, c.held);
        drawOutpost();
        EXPECT_TRUE(testing::queuesText(client_.textOverlay, c.action));
        EXPECT_TRUE(
            testing::queuesText(client_.textOverlay, "SELLER \xC2\xB7 QUARTERMASTER-VELKOR"));
        client_.textOverlay.clear();
        client_.geometryBatch.clear();
    }
}

TEST_F(PlayerMarketPage, AnUnchangedPageAllocatesNothing) {
    cargo();
    listings(12, 0, 30, false);
    const struct {
        const char* state;
        int32_t tab;
        int32_t code;  // under the pointer
    } cases[] = {
        {"PLAYER MARKET, a cell hovered", kMarketTabPlayerMarket, kMarketFirstCard + 4},
        {"MY CARGO, SELL TO SHOP hovered", kMarketTabMyCargo, kMarketSellToShop},
        {"STATION SHOP, the action hovered", kMarketTabStationShop, kMarketAction},
    };
    client_.currentZoneKind = 0;
    client_.marketSelectedRow = 0;
    client_.marketSearchText = "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        client_.marketTab = c.tab;
        testing::pointMouseInto(&client_, marketControlRect(&client_, c.code));
        EXPECT_EQ(testing::allocationsOnceWarm([&] {
                      client_.clientClock += 1.0f / 60.0f;
                      drawOverBackground([&] { drawOutpost(); });
                  }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
