// The trading outpost's orders: totals and typed numbers at their limits, each tab's review with
// its refusals and questions, the draft bytes of every order kind as the sender's check takes
// them, and what MAX offers against the balance, the hold and the stock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/requests/station_requests.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/ship_performance.h"
#include "sim/events/server_ship_snapshot.h"
#include "sim/station_steps/market_forge_steps.h"
#include "station/market/market_orders.h"
#include "station/market/market_selection.h"
#include "tests/station_market/market_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Drives the market's order code through tables of cases, each row giving an input and the exact
// result wanted. The first two tests call the total and number functions directly. The
// MarketReview tests load a snapshot and cargo into a client, set the tab, row and typed text,
// call prepareTradeOrderConfirmation, then read back tradeOrderOpen, marketStatusText and the
// tradeOrderImage bytes. MarketMax gives the client a ship so that maxTradeQuantity has a hold to
// measure. A fixture's client lives for the whole test, so what one row changes stays for the next
// unless the loop resets it or calls SetUp again.
TEST(MarketOrderTotal, BuysRoundUpAfterTheMarkupAndSellsRoundDown) {
    struct Case {
        uint64_t quantity;
        uint64_t price;  // hundredths of BURST
        bool buy;
        uint64_t total;
    };
    // Buying adds 30 percent before rounding: 1 at 0.99 is 1.287, so 2 BURST, while selling it
    // gives 0.99, so 0. The largest pair, 250,000 at 655.35, is 163,837,500 to a seller and
    // 212,988,750 to a buyer, with nothing left to round.
    const Case cases[] = {
        {1, 50, true, 1},
        {1, 50, false, 0},
        {1, 99, true, 2},
        {1, 99, false, 0},
        {100, 100, true, 130},
        {100, 100, false, 100},
        {250000, 65535, true, 212988750},
        {250000, 65535, false, 163837500},
        {250000, 1, false, 2500},
        {0, 100, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marketOrderTotal(c.quantity, c.price, c.buy), c.total)
            << c.quantity << " x " << c.price << (c.buy ? " buy" : " sell");
}

// Malformed text gives 0, the same value as a typed "0", so a caller cannot tell them apart and
// the review refuses both alike.
TEST(MarketNumber, DigitsOnlyAndNoValueRunsPastTheLimit) {
    struct Case {
        const char* text;
        uint64_t value;
    };
    // The results fit a limit of 1,000,000,000 tested on the value before each digit is added.
    // 1000000000 passes and may become 10000000001, but 9999999999 is already above it, so an
    // eleventh digit turns the result into 0. Stopping there keeps the value far below what 64
    // bits hold.
    const Case cases[] = {
        {"", 0},
        {"0", 0},
        {"12a", 0},
        {"a12", 0},
        {" 12", 0},
        {"-5", 0},
        {"250000", 250000},
        {"1000000000", 1000000000},
        {"1000000001", 1000000001},    // read whole; the review refuses it
        {"9999999999", 9999999999},    // 10 digits
        {"10000000000", 10000000000},  // the limit itself may take one more digit
        {"10000000001", 10000000001},
        {"99999999999", 0},           // past the limit before its last digit
        {"18446744073709551616", 0},  // would wrap 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseMarketNumber(c.text), c.value) << '"' << c.text << '"';
}

// Holds one listing for each situation the tabs handle, plus a cargo whose first stack cannot be
// listed. Rows and offered stacks are addressed by position in these lists, so reordering them
// changes what the cases below select.
struct MarketReview : MarketClient {
    void SetUp() override {
        MarketClient::SetUp();
        Snapshot s;
        // Hundredths by resource index: 0 costs 0.50 and 1 costs 0.99, the two prices at which a
        // single unit sells for less than one BURST.
        s.price = {50, 99, 250, 99};
        // In row order: another pilot's listing, an own one still for sale, an own one held for
        // collection, and one whose price is a single BURST above the 1,000,000,000 limit.
        s.listings = {
            {77, 5000, tradeItem(2, 60), "VEGA", false, false},
            {78, 1200, tradeItem(2, 40), "ME", true, false},
            {79, 900, tradeItem(4, 40), "ME", true, true},
            {80, 1000000001, tradeItem(2, 40), "GREEDY", false, false},
        };
        hold(s);
        client.cargoEntries = {
            [] {
                ItemRecord bound = tradeItem(4, 50);
                // Flag value 1 marks the stack as bound. It is left out of the tab 3 list, so row
                // 0 there is cargo index 1 and row 1 does not exist.
                bound.flags = 1;
                return bound;
            }(),
            tradeItem(4, 60),
        };
    }
    void review(int32_t tab, int32_t row) {
        client.marketTab = tab;
        client.marketSelectedRow = row;
        prepareTradeOrderConfirmation(&client);
    }
};

// A refusal must both leave the review shut and say why. The quantity is judged on tab 0 and the
// price on tab 3, so each row leaves the other text empty, and an accepted row shows that the
// empty one is not looked at.
TEST_F(MarketReview, RefusalsPutTheirTextOnTheStatusLineAndOpenNothing) {
    struct Case {
        const char* name;
        int32_t tab;
        const char* quantity;
        const char* price;
        bool buy;
        int32_t resource;
        const char* status;  // nullptr: the review opens
    };
    const char* quantityRefusal = "ENTER A QUANTITY FROM 1 TO 250,000";
    const char* totalRefusal = "ORDER TOTAL IS LESS THAN ONE BURST";
    const char* priceRefusal = "PRICE MUST BE 1 TO 1,000,000,000 BURST";
    const Case cases[] = {
        {"quantity 0", 0, "0", "", true, 0, quantityRefusal},
        {"empty quantity", 0, "", "", true, 0, quantityRefusal},
        {"quantity 250001", 0, "250001", "", true, 0, quantityRefusal},
        {"quantity 12a", 0, "12a", "", true, 0, quantityRefusal},
        {"quantity 250000", 0, "250000", "", true, 0, nullptr},
        {"sell 1 at 0.50", 0, "1", "", false, 0, totalRefusal},
        {"buy 1 at 0.50", 0, "1", "", true, 0, nullptr},
        {"sell 1 at 0.99", 0, "1", "", false, 1, totalRefusal},
        {"buy 1 at 0.99", 0, "1", "", true, 1, nullptr},
        {"price 0", 3, "", "0", true, 0, priceRefusal},
        {"empty price", 3, "", "", true, 0, priceRefusal},
        {"price 1000000001", 3, "", "1000000001", true, 0, priceRefusal},
        {"price with a letter", 3, "", "5x", true, 0, priceRefusal},
        {"price 1000000000", 3, "", "1000000000", true, 0, nullptr},
        {"price 1", 3, "", "1", true, 0, nullptr},
    };
    for (const Case& c : cases) {
        // SetUp is not called between rows, so every field a case depends on is written again
        // here. Otherwise a review opened by one row would still look open in the next.
        client.tradeOrderOpen = 0;
        // A marker text: an accepted order must leave the status line as it was, which an empty
        // string could not show apart from a cleared line.
        client.marketStatusText = "BEFORE";
        client.tradeQuantityText = c.quantity;
        client.tradePriceText = c.price;
        client.tradeBuyMode = c.buy ? 1 : 0;
        client.tradeResource = c.resource;
        review(c.tab, 0);
        EXPECT_EQ(client.tradeOrderOpen, c.status == nullptr ? 1 : 0) << c.name;
        EXPECT_EQ(client.marketStatusText, c.status != nullptr ? c.status : "BEFORE") << c.name;
    }
}

// Unlike a bad number, these conditions stop the review silently, so the status line has to keep
// its old text as well.
TEST_F(MarketReview, NothingOpensWithoutASnapshotWhileAnAnswerIsAwaitedOrWithoutAnEntry) {
    struct Case {
        const char* name;
        int32_t tab;
        int32_t row;
        void (*set)(GameClient&);
    };
    const Case cases[] = {
        {"no snapshot", 0, 0, [](GameClient& c) { c.marketStatePresent = 0; }},
        {"a market request", 0, 0, [](GameClient& c) { c.pendingMarketRequestId = 5; }},
        {"a shop sale", 1, 0, [](GameClient& c) { c.pendingSaleId = 5; }},
        {"no listing selected", 1, -1, [](GameClient&) {}},
        {"a row past the page", 1, 4, [](GameClient&) {}},
        {"a listing priced past the limit", 1, 3, [](GameClient&) {}},
        {"no carried stack selected", 3, -1, [](GameClient&) {}},
        {"a carried row past the list", 3, 1, [](GameClient&) {}},
        {"tuning outside its zone", 4, 0, [](GameClient& c) { c.currentZoneKind = 2; }},
        {"tuning not selected", 4, -1, [](GameClient&) {}},
        {"tuning filtered out", 4, 0, [](GameClient& c) { setMarketRarityFilter(&c, 3); }},
    };
    for (const Case& c : cases) {
        // The callbacks alter snapshot, pending ids, zone and filters, so each row starts from a
        // rebuilt fixture.
        SetUp();
        // Zone kind 0 is where the tuning can be bought. It is set before the callback so that the
        // zone case can replace it with 2 and the other tuning rows fail only for their own
        // reason.
        client.currentZoneKind = 0;
        client.marketStatusText = "BEFORE";
        c.set(client);
        review(c.tab, c.row);
        EXPECT_EQ(client.tradeOrderOpen, 0) << c.name;
        EXPECT_EQ(client.marketStatusText, "BEFORE") << c.name;
    }
}

// Every draft the review opens, byte for byte, and the question it asks.
TEST_F(MarketReview, EachTabDraftsItsOrderKindForTheSendersCheck) {
    struct Case {
        const char* name;
        int32_t tab;
        int32_t row;
        void (*set)(GameClient&);
        // Writes only the bytes in which this order kind differs from the shared template, so a
        // case lists exactly what its kind adds.
        void (*expect)(MarketOrderImage&);
        const char* question;
    };
    const Case cases[] = {
        {"buy a resource", 0, -1,
         [](GameClient& c) {
             c.tradeResource = 2;
             c.tradeBuyMode = 1;
             c.tradeQuantityText = "1500";
         },
         [](MarketOrderImage& o) {
             // Kind at 16, resource index at 17, quantity at 23 and the snapshot's price hour at
             // 31. The cost in the question is 1,500 x 2.50 = 3,750, and 4,875 after the 30
             // percent markup.
             o[16] = 1;
             o[17] = 2;
             putLE(o, 23, 1500, 4);
             putLE(o, 31, 400000, 8);
         },
         "Buy 1,500 Plutonium for 4,875 Burst?"},
        {"sell a resource", 0, -1,
         [](GameClient& c) {
             c.tradeResource = 3;
             c.tradeBuyMode = 0;
             c.tradeQuantityText = "250000";
         },
         [](MarketOrderImage& o) {
             // No markup on a sale: 250,000 x 0.99 = 247,500. The hour is sent here too, as both
             // resource kinds trade at the hourly price.
             o[16] = 2;
             o[17] = 3;
             putLE(o, 23, 250000, 4);
             putLE(o, 31, 400000, 8);
         },
         "Sell 250,000 Depleted Uranium for 247,500 Burst?"},
        {"list a carried stack", 3, 0, [](GameClient& c) { c.tradePriceText = "1000000000"; },
         [](MarketOrderImage& o) {
             // A new listing has no id yet, so the order carries the asking price at 47 and the
             // whole encoded item record from 63.
             o[16] = 3;
             o[18] = 1;  // the bound stack before it is not offered
             putLE(o, 47, 1000000000, 8);
             const auto item = encodeItemRecord(tradeItem(4, 60));
             std::memcpy(o.data() + 63, item.data(), item.size());
         },
         "List POINT DEFENSE for 1,000,000,000 Burst? The item leaves your cargo and stays at "
         "this Outpost."},
        {"buy another pilot's listing", 1, 0, [](GameClient&) {},
         [](MarketOrderImage& o) {
             // Item orders name the listing by id at 39 and repeat its price at 47. They leave the
             // price hour at 31 blank.
             o[16] = 4;
             putLE(o, 39, 77, 8);
             putLE(o, 47, 5000, 8);
         },
         "Buy SHIELD SHUNT for 5,000 Burst? It will be delivered to ship cargo."},
        {"cancel an own listing", 2, 1, [](GameClient&) {},
         [](MarketOrderImage& o) {
             // Byte 19 comes from tab 2, the pilot's own listings. Cancel and collect share that
             // tab and layout, and the listing's held state decides between kinds 5 and 6.
             o[16] = 5;
             o[19] = 1;
             putLE(o, 39, 78, 8);
             putLE(o, 47, 1200, 8);
         },
         "Cancel this listing? The component will wait here for collection."},
        {"collect a held listing", 2, 2, [](GameClient&) {},
         [](MarketOrderImage& o) {
             o[16] = 6;
             o[19] = 1;
             putLE(o, 39, 79, 8);
             putLE(o, 47, 900, 8);
         },
         "Collect this component into ship cargo?"},
        {"buy the station's tuning", 4, 0, [](GameClient& c) { c.currentZoneKind = 0; },
         [](MarketOrderImage& o) {
             o[16] = 7;
             putLE(o, 23, 1, 4);
             putLE(o, 47, 1, 8);
         },
         "Buy Qirk's Graveyard 1.1869 THz tuning for 1 Burst? One physical copy is delivered "
         "to Cargo. Learn it to unlock travel."},
    };
    for (const Case& c : cases) {
        SetUp();
        // The template's sort, page and the search ride along on every order.
        setMarketSortOrder(&client, 2);
        // The sort, page and search are set before the callback and the review, because the draft
        // is built from the client as it stands when the review opens.
        client.marketListPage = 3;
        client.marketSearchText = c.tab == 0 || c.tab == 1 ? "SHUNT" : "";
        // Focus and dropdown are left active on purpose: opening the review has to close both, or
        // typing and clicks could still reach the controls behind it.
        client.marketSearchField.focused = 1;
        client.marketDropdown = 2;
        c.set(client);
        review(c.tab, c.row);
        // A fatal check, because comparing the bytes of a draft that was not built would bury the
        // cause under a failure for each byte.
        ASSERT_EQ(client.tradeOrderOpen, 1) << c.name << ": " << client.marketStatusText;
        EXPECT_EQ(client.tradeConfirmText, c.question) << c.name;
        EXPECT_EQ(client.marketDropdown, 0) << c.name;
        EXPECT_EQ(client.marketSearchField.focused, 0) << c.name;

        // Built in layers: blank order, then the template's sort, page and search, then the case's
        // own bytes. The whole image is compared, so a stray write to a field the kind does not
        // use fails too.
        MarketOrderImage expected = blankMarketOrder();
        expected[22] = 2;
        putLE(expected, 27, 3, 4);
        if (c.tab == 0 || c.tab == 1) std::memcpy(expected.data() + 78, "SHUNT", 5);
        c.expect(expected);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(client.tradeOrderImage[i], expected[i]) << c.name << " byte " << i;

        // The draft leaves the sequence at 8 and the zone instance at 12 blank. They are filled in
        // on a copy, as an order must have them before the validity check accepts it.
        MarketOrderImage sent = client.tradeOrderImage;
        putLE(sent, 8, 1, 4);
        putLE(sent, 12, kCommandZoneInstance, 4);
        EXPECT_TRUE(isValidMarketOrder(sent)) << c.name;
    }
}

// The search field is 48 bytes from offset 78. Of 60 typed characters 47 fit, the last at 78 + 46,
// and 78 + 47 remains the terminator. Kind 0 at byte 16 means a plain query, with no order
// attached.
TEST_F(MarketReview, TheSearchIsCutTo47CharactersAndTheLastByteStaysNul) {
    client.marketSearchText = std::string(60, 'Q');
    client.marketTab = 2;
    const MarketOrderImage draft = buildMarketOrderDraft(&client);
    EXPECT_EQ(draft[16], 0);
    EXPECT_EQ(draft[19], 1) << "MY LISTINGS asks for the pilot's own";
    EXPECT_EQ(draft[78 + 46], 'Q');
    EXPECT_EQ(draft[78 + 47], 0);
}

TEST_F(MarketReview, ListingsAreReadWithinTheirArraysAndNamesWithinTheirWidth) {
    struct Case {
        const char* name;
        std::string seller;  // the 20 bytes as sent
        std::string shown;
    };
    // The explicit length 11 keeps the embedded NULs and the bytes after them. Built from the
    // literal alone, the string would end at VEGA and the case would prove nothing.
    const Case cases[] = {
        {"a NUL-terminated name", std::string("VEGA\0\0JUNK", 11), "VEGA"},
        {"20 characters without a NUL", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"a control byte", "VE\x01GA", "VE"},
        {"a byte past ASCII", "V\xC3\x84GA", "V"},
    };
    for (const Case& c : cases) {
        MarketUpdateMessage m = client.marketState;
        // The state is carried from row to row, so the 20 bytes are cleared first; a shorter name
        // would otherwise keep the tail of the previous one.
        std::memset(m.data() + 5839 + 31, 0, 20);
        std::memcpy(m.data() + 5839 + 31, c.seller.data(), c.seller.size());
        // With a name that fills all 20 bytes, a reader looking for a NUL would run into this Z
        // and show it.
        m[5839 + 31 + 20] = 'Z';  // the own-listing byte right after the name
        client.marketState = m;
        EXPECT_EQ(marketListing(&client, 0).seller, c.shown) << c.name;
    }
    // Byte 22 is the listing count as received. It is capped at the 12 a page holds, so index 11
    // is the last that may be read, whatever number arrives.
    client.marketState[22] = 200;  // more listings than the page holds
    EXPECT_EQ(marketListingCount(&client), 12);
    EXPECT_FALSE(marketListing(&client, 12).present);
    EXPECT_TRUE(marketListing(&client, 11).present);
}

// A hull whose stock systems and pools pass the record check, with the market's prices.
struct MarketMax : MarketClient {
    void SetUp() override {
        MarketClient::SetUp();
        ShipRecord ship;
        ship.hullClass = 1;
        ship.shipSystems = makeStockShipSystems(1);
        // The power step takes no time and comes before the pools are filled, so hull, shields and
        // capacitor are copied from the maxima as they stand after it.
        advancePowerPriority(ship, 0.0f);
        ship.hull = ship.maxHull;
        ship.shields = ship.maxShields;
        ship.capacitor = ship.maxCapacitor;
        applyServerShipSnapshot(&client, ship, true);
        client.tradeBuyMode = 1;
        client.tradeResource = 1;
    }
};

// Buying takes the smallest of three limits. With 10 BURST at 1.30, 7 units cost 9.10, rounded up
// to 10, while 8 would cost 11. Selling looks only at what is aboard, so zero balance and stock do
// not matter there.
TEST_F(MarketMax, BuyingTakesWhatTheBalanceAndTheHoldAllowAndSellingWhatIsAboard) {
    struct Case {
        const char* name;
        bool buy;
        uint64_t balance;
        uint32_t stock;
        uint16_t price;
        // A started unit takes a whole unit of the hold's 50, so 20,500 counts as 21 and leaves
        // 29. For a sale only complete units count: 12,345 gives 12 and 999 gives 0.
        int32_t aboard;  // thousandths of the resource
        uint32_t max;
    };
    const Case cases[] = {
        {"an empty balance", true, 0, 1000000, 100, 0, 0},
        {"no stock", true, 1000000, 0, 100, 0, 0},
        {"the balance: 10 BURST at 1.30 a unit", true, 10, 1000000, 100, 0, 7},
        {"a unit the balance just covers", true, 13, 1000000, 100, 0, 10},
        {"the stock", true, 1000000, 5, 100, 0, 5},
        {"the hold's 50 free units", true, 1000000000, 1000000, 1, 0, 50},
        {"the hold with 20.5 units aboard taking 21", true, 1000000000, 1000000, 1, 20500, 29},
        {"the hold with 20 whole units aboard", true, 1000000000, 1000000, 1, 20000, 30},
        {"selling whole units aboard", false, 0, 0, 100, 12345, 12},
        {"selling nothing aboard", false, 0, 0, 100, 999, 0},
    };
    for (const Case& c : cases) {
        client.tradeBuyMode = c.buy ? 1 : 0;
        net.burstBalance = c.balance;
        Snapshot s;
        // Index 1 throughout, matching the tradeResource chosen in SetUp; the snapshot is replaced
        // for each row so that no earlier price or stock remains.
        s.stock[1] = c.stock;
        s.price[1] = c.price;
        hold(s);
        client.resourceAmounts = {0, c.aboard, 0, 0};
        EXPECT_EQ(maxTradeQuantity(&client), c.max) << c.name;
    }
    client.marketStatePresent = 0;
    EXPECT_EQ(maxTradeQuantity(&client), 0u) << "no snapshot";
}

}  // namespace
}  // namespace halcyra
