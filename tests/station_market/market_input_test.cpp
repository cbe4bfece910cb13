// The trading outpost's pointer: the control under a point at its rectangle's edges, the lists'
// columns, which press gives which text field the keyboard, and what each release does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "station/market/market_input.h"
#include "station/market/market_layout.h"
#include "station/market/market_orders.h"
#include "station/market/market_selection.h"
#include "tests/station_market/market_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Every test here drives the two halves of a click: pressMarketPanelControl notes the control in
// marketPressedControl, and handleResourceTradeClick acts on it when the release lands on the same
// control.
struct MarketPointer : MarketClient {
    // A press and a release at the middle of a control.
    void click(int32_t code) {
        // The point is taken before the press, so the release lands on the same pixels even if the
        // press changes the layout.
        const float x = midX(code);
        const float y = midY(code);
        pressMarketPanelControl(&client, x, y);
        handleResourceTradeClick(&client, x, y);
    }
    // Listings ids 1..n on the answered page of `total`.
    void listings(int n, uint32_t total, uint32_t page = 0) {
        // The listings are all the pilot's own, on sale and not held. Keep n at 12 or below:
        // Snapshot::build writes the bytes of 12 listings at most, but stores the full size as the
        // count.
        Snapshot s;
        for (int i = 0; i < n; ++i)
            s.listings.push_back(
                {static_cast<uint64_t>(i + 1), 10, tradeItem(2, 40), "X", true, false});
        // A total of 0 makes build fall back to the number of listings, so only listings(0, 0)
        // gives an empty market.
        s.total = total;
        s.page = page;
        hold(s);
        // The client's requested page is moved along with the answered one, so the two agree when
        // a test starts.
        client.marketListPage = static_cast<int32_t>(page);
    }
};

// A control's rectangle is closed on all four sides: its top left and bottom right corners both
// hit it, and half a pixel beyond does not.
TEST_F(MarketPointer, EdgesBelongToTheControlAndOnlyTheCurrentTabsControlsAnswer) {
    struct Case {
        int32_t tab;
        int32_t code;
    };
    // The tabs are 0 RESOURCES, 2 own listings, 3 carried stacks and 4 STATION SHOP. Codes 0 to 4
    // are the tabs themselves, 10 and up the resource rows, 20 to 25 the order form, 30 and 32
    // lists, 33 REFRESH, 34 and 35 the page arrows, 36 the action, 38 SELL TO SHOP, 100 to 111 the
    // cards.
    const Case cases[] = {
        {0, 0},  {0, 4},  {0, 10},  {0, 13},  {0, 20},  {0, 21},  {0, 22},
        {0, 24}, {0, 25}, {1, 30},  {1, 32},  {2, 33},  {2, 34},  {2, 35},
        {4, 36}, {3, 38}, {1, 100}, {1, 103}, {1, 104}, {1, 111},
    };
    for (const Case& c : cases) {
        client.marketTab = c.tab;
        const UiRect r = rectOf(c.code);
        EXPECT_EQ(marketPanelHitTest(&client, r.x, r.y), c.code) << "top left of " << c.code;
        EXPECT_EQ(marketPanelHitTest(&client, r.x + r.width, r.y + r.height), c.code)
            << "bottom right of " << c.code;
        // Only the control itself is ruled out, not every hit, because a neighbour may own the
        // point just outside.
        EXPECT_NE(marketPanelHitTest(&client, r.x - 0.5f, r.y), c.code) << "left of " << c.code;
        EXPECT_NE(marketPanelHitTest(&client, r.x, r.y + r.height + 0.5f), c.code)
            << "below " << c.code;
    }
    struct Absent {
        int32_t tab;
        int32_t code;
    };
    // The points come from the controls' own rectangles, so a miss here is due to the tab and not
    // to the position.
    for (const Absent& a : {Absent{0, 33}, Absent{0, 100}, Absent{1, 25}, Absent{1, 20},
                            Absent{0, 38}, Absent{1, 38}}) {
        client.marketTab = a.tab;
        EXPECT_NE(marketPanelHitTest(&client, midX(a.code), midY(a.code)), a.code)
            << a.code << " on tab " << a.tab;
    }
    client.marketTab = 1;
    EXPECT_EQ(marketPanelHitTest(&client, 0.0f, 0.0f), -1) << "the letterbox corner is empty";
}

TEST_F(MarketPointer, TheOpenListTakesEveryPointInItsColumns) {
    struct Case {
        int32_t dropdown;
        // The hit test answers 200 plus the option, or 199 for any other point while a list is
        // open.
        int32_t option;  // -1 the point lies outside the options
        float x;         // fraction of the letterbox width
        int32_t row;
    };
    // Type options are 0.217 wide in columns 0.22 apart; the others one column 0.355 wide.
    const Case cases[] = {
        {1, 0, 0.41f, 0},  {1, 18, 0.41f, 18}, {1, 19, 0.63f, 0},  {1, 37, 0.63f, 18},
        {1, 38, 0.85f, 0}, {1, 54, 0.85f, 16}, {1, -1, 0.85f, 17}, {1, -1, 0.528f, 0},
        {1, -1, 0.3f, 0},  {2, 0, 0.41f, 0},   {2, 11, 0.66f, 11}, {2, -1, 0.41f, 12},
        {2, -1, 0.67f, 0}, {3, 4, 0.41f, 4},   {3, -1, 0.41f, 5},
    };
    // Fractions are scaled by the whole window, which is right only while the letterbox fills it,
    // as it does at the fixture's 1280 x 720.
    const float w = 1280.0f;
    const float h = 720.0f;
    for (const Case& c : cases) {
        client.marketDropdown = c.dropdown;
        // Rows are 0.033 high starting at 0.319, and 0.016 more reaches about the middle of a row.
        // Row 17 gives 0.896, or 645 pixels.
        const float y = (0.319f + 0.033f * static_cast<float>(c.row) + 0.016f) * h;
        EXPECT_EQ(marketPanelHitTest(&client, c.x * w, y), c.option < 0 ? 199 : 200 + c.option)
            << "list " << c.dropdown << " at " << c.x << " row " << c.row;
    }
    client.marketDropdown = 1;
    EXPECT_EQ(marketPanelHitTest(&client, midX(0), midY(0)), 199) << "the tabs are covered";
    // The list is closed before the dialog opens so that the dialog alone decides the answers
    // below. Outside its two buttons the answer is -1, not the 199 of an open list.
    client.marketDropdown = 0;
    client.tradeOrderOpen = 1;
    EXPECT_EQ(marketPanelHitTest(&client, midX(90), midY(90)), 90);
    EXPECT_EQ(marketPanelHitTest(&client, midX(91), midY(91)), 91);
    EXPECT_EQ(marketPanelHitTest(&client, midX(0), midY(0)), -1) << "only the dialog answers";
}

// Focus is decided by the press alone, so no release follows in this test. The price field needs
// both the cargo tab and a selected row that holds a stack.
TEST_F(MarketPointer, APressGivesTheKeyboardOnlyToTheFieldUnderItThatMayType) {
    const RectFraction search = kMarketSearchField;
    const RectFraction quantity = kMarketQuantityField;
    const RectFraction price = kMarketPriceField;
    struct Case {
        const char* name;
        int32_t tab;
        RectFraction at;
        // A plain function pointer takes only lambdas without captures, so each case gets the
        // client as its argument.
        void (*set)(GameClient&);
        int focused;  // 0 none, 1 search, 2 quantity, 3 price
    };
    const Case cases[] = {
        {"search on a component tab", 1, search, [](GameClient&) {}, 1},
        {"search on RESOURCES", 0, search, [](GameClient&) {}, 0},
        {"search under an open list", 2, search, [](GameClient& c) { c.marketDropdown = 1; }, 0},
        {"search under CONFIRM TRADE", 4, search, [](GameClient& c) { c.tradeOrderOpen = 1; }, 0},
        {"a locked search", 1, search, [](GameClient& c) { c.marketSearchField.locked = 1; }, 0},
        {"quantity on RESOURCES", 0, quantity, [](GameClient&) {}, 2},
        {"quantity on a component tab", 1, quantity, [](GameClient&) {}, 0},
        {"a disabled quantity", 0, quantity,
         [](GameClient& c) { c.tradeQuantityField.enabled = 0; }, 0},
        {"price under a carried stack", 3, price, [](GameClient& c) { c.marketSelectedRow = 0; },
         3},
        {"price with no stack selected", 3, price, [](GameClient&) {}, 0},
        {"price on STATION SHOP", 4, price, [](GameClient& c) { c.marketSelectedRow = 0; }, 0},
        {"elsewhere", 1, {0.5f, 0.6f, 0.01f, 0.01f}, [](GameClient&) {}, 0},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, so the loop repeats it. It rebuilds the three
        // text fields, and a lock or a disabled flag from one case does not reach the next.
        SetUp();
        // SetUp empties the cargo, so the stack is added after it. It makes row 0 a real selection
        // for the price cases.
        client.cargoEntries = {tradeItem(4, 50)};
        client.marketTab = c.tab;
        client.marketSelectedRow = -1;
        // Every field starts focused: the press must take the keyboard from the others.
        client.marketSearchField.focused = 1;
        client.tradeQuantityField.focused = 1;
        client.tradePriceField.focused = 1;
        // The case's change comes last so that it overrides the defaults above, such as the
        // cleared selection.
        c.set(client);
        const UiRect r = marketFractionRect(&client, c.at);
        pressMarketPanelControl(&client, r.x + r.width / 2, r.y + r.height / 2);
        EXPECT_EQ(client.marketSearchField.focused, c.focused == 1 ? 1 : 0) << c.name;
        EXPECT_EQ(client.tradeQuantityField.focused, c.focused == 2 ? 1 : 0) << c.name;
        EXPECT_EQ(client.tradePriceField.focused, c.focused == 3 ? 1 : 0) << c.name;
        // marketFieldHasKeyboard must agree with the three flags: true exactly when one of the
        // fields kept or gained focus.
        EXPECT_EQ(marketFieldHasKeyboard(&client), c.focused != 0) << c.name;
    }
}

TEST_F(MarketPointer, OnlyEnabledControlsArePressedAndTheReleaseMustLandOnThem) {
    struct Case {
        const char* name;
        int32_t tab;
        int32_t code;
        void (*set)(GameClient&);
        bool pressed;
    };
    // A waiting request closes REFRESH and MAX but leaves the tabs usable. The action needs a
    // selected row and no shop sale in progress.
    const Case cases[] = {
        {"REFRESH", 1, 33, [](GameClient&) {}, true},
        {"REFRESH while a request waits", 1, 33,
         [](GameClient& c) { c.pendingMarketRequestId = 3; }, false},
        {"REVIEW ORDER", 0, 25, [](GameClient&) {}, true},
        {"REVIEW ORDER without a snapshot", 0, 25, [](GameClient& c) { c.marketStatePresent = 0; },
         false},
        {"MAX while a request waits", 0, 24, [](GameClient& c) { c.pendingMarketRequestId = 3; },
         false},
        {"a tab while a request waits", 0, 2, [](GameClient& c) { c.pendingMarketRequestId = 3; },
         true},
        {"the action with nothing selected", 1, 36, [](GameClient&) {}, false},
        {"the action on a listing", 1, 36, [](GameClient& c) { c.marketSelectedRow = 0; }, true},
        {"the action during a shop sale", 1, 36,
         [](GameClient& c) {
             c.marketSelectedRow = 0;
             c.pendingSaleId = 2;
         },
         false},
        {"page back on the first page", 1, 34, [](GameClient&) {}, false},
        {"nothing", 0, -1, [](GameClient&) {}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // One listing on a single page gives the action a row 0 to act on and leaves no earlier
        // page. It must precede the case's change, which may take the snapshot away again.
        listings(1, 1);
        client.marketTab = c.tab;
        c.set(client);
        // Code -1 has no rectangle to ask for, so that case presses near the window's corner,
        // where no control lies.
        const float x = c.code < 0 ? 1.0f : midX(c.code);
        const float y = c.code < 0 ? 1.0f : midY(c.code);
        pressMarketPanelControl(&client, x, y);
        EXPECT_EQ(client.marketPressedControl, c.pressed ? c.code : -1) << c.name;
    }

    // A press on one control and a release on another does nothing, and clears the press.
    SetUp();
    client.marketTab = 1;
    // Had the press acted alone the tab would be 2, and had the release acted alone it would be 3.
    // Staying on 1 shows that both must meet on one control.
    pressMarketPanelControl(&client, midX(2), midY(2));
    handleResourceTradeClick(&client, midX(3), midY(3));
    EXPECT_EQ(client.marketTab, 1);
    EXPECT_EQ(client.marketPressedControl, -1);
}

TEST_F(MarketPointer, EachReleaseDoesWhatItsControlSays) {
    struct Case {
        const char* name;
        void (*set)(GameClient&);
        int32_t code;
        void (*check)(const GameClient&);
    };
    // Codes carry their index as an offset from the first of their group: 13 is resource 3, 107 is
    // card 7, 254 is option 54.
    const Case cases[] = {
        {"a tab starts its grid afresh and queries at once",
         [](GameClient& c) {
             // Each field starts away from its reset value, so a reset that is left out shows up
             // in the check.
             c.marketTab = 3;
             c.marketSelectedRow = 5;
             c.carriedItemsPage = 2;
             c.marketListPage = 4;
         },
         1,
         [](const GameClient& c) {
             EXPECT_EQ(c.marketTab, 1);
             EXPECT_EQ(c.marketSelectedRow, -1);
             EXPECT_EQ(c.carriedItemsPage, 0);
             EXPECT_EQ(c.marketListPage, 0);
             // SetUp leaves the timer at 100, so 0 means the release made the next query due at
             // once.
             EXPECT_EQ(c.marketRefreshTimer, 0.0f);
         }},
        {"a resource row", [](GameClient&) {}, 13,
         [](const GameClient& c) { EXPECT_EQ(c.tradeResource, 3); }},
        {"SELL", [](GameClient&) {}, 21, [](const GameClient& c) { EXPECT_EQ(c.tradeBuyMode, 0); }},
        {"BUY", [](GameClient& c) { c.tradeBuyMode = 0; }, 20,
         [](const GameClient& c) { EXPECT_EQ(c.tradeBuyMode, 1); }},
        {"the 100 preset", [](GameClient&) {}, 22,
         [](const GameClient& c) { EXPECT_EQ(c.tradeQuantityText, "100"); }},
        {"the 1000 preset", [](GameClient& c) { c.tradeQuantityText = "5"; }, 23,
         [](const GameClient& c) { EXPECT_EQ(c.tradeQuantityText, "1000"); }},
        {"MAX with an empty balance", [](GameClient& c) { c.tradeQuantityText = "5"; }, 24,
         [](const GameClient& c) { EXPECT_EQ(c.tradeQuantityText, "0"); }},
        {"the type list", [](GameClient& c) { c.marketTab = 1; }, 30,
         [](const GameClient& c) { EXPECT_EQ(c.marketDropdown, 1); }},
        {"the sort list", [](GameClient& c) { c.marketTab = 4; }, 32,
         [](const GameClient& c) { EXPECT_EQ(c.marketDropdown, 3); }},
        {"type option 0 is all",
         [](GameClient& c) {
             c.marketTab = 1;
             setMarketTypeFilter(&c, 7);
             // Options answer only while their list is open, so every option case opens the list
             // first.
             c.marketDropdown = 1;
             c.marketSelectedRow = 2;
             c.marketListPage = 1;
         },
         200,
         [](const GameClient& c) {
             // 255 is the filter value for all. Since option 0 takes that place, option n stands
             // for kind n - 1.
             EXPECT_EQ(marketTypeFilter(&c), 255);
             EXPECT_EQ(c.marketDropdown, 0);
             EXPECT_EQ(c.marketSelectedRow, -1);
             EXPECT_EQ(c.marketListPage, 0);
             EXPECT_EQ(c.marketRefreshTimer, 0.0f);
         }},
        {"type option 54 is kind 53",
         [](GameClient& c) {
             c.marketTab = 1;
             c.marketDropdown = 1;
         },
         254, [](const GameClient& c) { EXPECT_EQ(marketTypeFilter(&c), 53); }},
        {"rarity option 0 is all",
         [](GameClient& c) {
             c.marketTab = 3;
             setMarketRarityFilter(&c, 4);
             c.marketDropdown = 2;
             // The cargo tab pages through carriedItemsPage, the listing tabs through
             // marketListPage, so this case checks the former.
             c.carriedItemsPage = 1;
         },
         200,
         [](const GameClient& c) {
             EXPECT_EQ(marketRarityFilter(&c), 255);
             EXPECT_EQ(c.carriedItemsPage, 0);
         }},
        {"rarity option 11 is tier 10",
         [](GameClient& c) {
             c.marketTab = 3;
             c.marketDropdown = 2;
         },
         211, [](const GameClient& c) { EXPECT_EQ(marketRarityFilter(&c), 10); }},
        {"sort option 0 is newest first",
         [](GameClient& c) {
             c.marketTab = 1;
             // The sort list has no entry for all, so its options are not shifted: option 0 is
             // order 0.
             setMarketSortOrder(&c, 3);
             c.marketDropdown = 3;
         },
         200, [](const GameClient& c) { EXPECT_EQ(marketSortOrder(&c), 0); }},
        {"outside the list closes it",
         [](GameClient& c) {
             c.marketTab = 1;
             c.marketDropdown = 2;
             // A filter set beforehand shows that closing the list from outside keeps the choice
             // already made.
             setMarketRarityFilter(&c, 4);
         },
         199,
         [](const GameClient& c) {
             EXPECT_EQ(c.marketDropdown, 0);
             EXPECT_EQ(marketRarityFilter(&c), 4);
         }},
        {"REFRESH", [](GameClient& c) { c.marketTab = 2; }, 33,
         [](const GameClient& c) { EXPECT_EQ(c.marketRefreshTimer, 0.0f); }},
        {"a card", [](GameClient& c) { c.marketTab = 1; }, 107,
         [](const GameClient& c) { EXPECT_EQ(c.marketSelectedRow, 7); }},
        {"CANCEL closes CONFIRM TRADE", [](GameClient& c) { c.tradeOrderOpen = 1; }, 91,
         [](const GameClient& c) { EXPECT_EQ(c.tradeOrderOpen, 0); }},
    };
    for (const Case& c : cases) {
        SetUp();
        // The default snapshot holds no listings, so the card case also shows that a card can be
        // selected with nothing under it.
        hold(Snapshot{});
        c.set(client);
        // This must follow the case's change: option rectangles differ between the lists, so click
        // needs the right list open when it asks for one.
        click(c.code);
        EXPECT_EQ(client.marketPressedControl, -1) << c.name;
        SCOPED_TRACE(c.name);
        c.check(client);
    }
}

TEST_F(MarketPointer, PagesStepWithinTheirListsAndAskForTheNewPage) {
    // 13 own listings: page 1 of 2 with ">" open; after it the query asks for page 1.
    client.marketTab = 2;
    // With 12 cards to a page, 13 listings need two pages. Page numbers count from 0 in the code,
    // so the first step leads to 1.
    listings(12, 13);
    // The entries come from the snapshot's total of 13, not from the 12 listings the page carries.
    EXPECT_EQ(marketGridPages(&client).entries, 13u);
    EXPECT_TRUE(isMarketControlEnabled(&client, 35));
    EXPECT_FALSE(isMarketControlEnabled(&client, 34));
    client.marketSelectedRow = 3;
    click(35);
    EXPECT_EQ(client.marketListPage, 1);
    EXPECT_EQ(client.marketSelectedRow, -1);
    EXPECT_EQ(client.marketRefreshTimer, 0.0f);
    // This reads the page number out of the order draft itself, so the step is seen to reach the
    // query and not just the client's state.
    EXPECT_EQ(u32At(buildMarketOrderDraft(&client), 27), 1u) << "the query asks for page 1";

    listings(1, 13, 1);
    EXPECT_FALSE(isMarketControlEnabled(&client, 35)) << "the last page";
    EXPECT_TRUE(isMarketControlEnabled(&client, 34));

    // Past either end a step stays on the end page.
    struct Case {
        int32_t tab;
        int32_t carried;  // stacks aboard (tab 3)
        uint32_t total;   // listing total (tabs 1 and 2)
        int32_t from;
        int32_t code;
        int32_t to;
    };
    // 25 stacks fill three pages, so 2 is the last; 13 listings fill two, so 1 is. An empty list
    // still has one page, and a step forward stays on 0.
    const Case cases[] = {
        {3, 25, 0, 2, 35, 2}, {3, 25, 0, 0, 34, 0}, {3, 0, 0, 0, 35, 0},
        {1, 0, 13, 1, 35, 1}, {1, 0, 13, 0, 34, 0}, {1, 0, 0, 0, 35, 0},
    };
    for (const Case& c : cases) {
        client.cargoEntries.assign(static_cast<size_t>(c.carried), tradeItem(4, 50));
        // No listings are needed, as the total alone sets the page count. The call also sets
        // marketListPage to 0, so the starting page has to be set after it.
        listings(0, c.total);
        client.marketTab = c.tab;
        client.carriedItemsPage = c.tab == 3 ? c.from : 0;
        client.marketListPage = c.tab == 3 ? 0 : c.from;
        // Pressed directly: the arrow is disabled at the end the test steps past.
        client.marketPressedControl = c.code;
        // With the press's enabled check bypassed, the release has to keep the page in range by
        // itself.
        handleResourceTradeClick(&client, midX(c.code), midY(c.code));
        EXPECT_EQ(c.tab == 3 ? client.carriedItemsPage : client.marketListPage, c.to)
            << "tab " << c.tab << " from " << c.from << " by " << c.code;
    }
}

TEST_F(MarketPointer, SellToShopOpensTheSaleOfTheSelectedCarriedStack) {
    hold(Snapshot{});
    // Two stacks are held and the second is selected, so a sale that took the first one regardless
    // would fail the index check.
    client.cargoEntries = {tradeItem(4, 60), tradeItem(2, 60)};
    client.marketTab = 3;
    client.marketSelectedRow = 1;
    // An assertion stops the test here, because a click on a disabled control would make the
    // checks below fail for the wrong reason.
    ASSERT_TRUE(isMarketControlEnabled(&client, 38));
    click(38);
    EXPECT_EQ(client.saleConfirmOpen, 1);
    // On page 0 with no filter set, the selected row is also the stack's index in cargoEntries.
    EXPECT_EQ(client.saleIndex, 1);

    client.saleConfirmOpen = 0;
    // Row 2 is one past the two stacks aboard, the first index that holds nothing.
    client.marketSelectedRow = 2;
    EXPECT_FALSE(isMarketControlEnabled(&client, 38)) << "no stack under the card";
    // The press is forced so that the release has to refuse the empty row on its own, without the
    // enabled check before it.
    client.marketPressedControl = 38;
    handleResourceTradeClick(&client, midX(38), midY(38));
    EXPECT_EQ(client.saleConfirmOpen, 0);
}

}  // namespace
}  // namespace halcyra
