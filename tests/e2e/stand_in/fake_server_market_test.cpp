// The stand-in's trading outpost: every MarketUpdate it sends passes the client's check, echoes the
// order it answers apart from its own sequence, pages and filters the listings, and a resource buy
// or a listing order changes the ship and the balance by the outpost's rules or, refused, nothing;
// a resource sale stays unanswered.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "net/messages/economy_messages.h"
#include "net/wire/wire_fields.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "rules/item_record.h"
#include "tests/e2e/fake_server_docking.h"
#include "tests/e2e/fake_server_market.h"
#include "tests/e2e/fake_server_starbase.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// Exercises the outpost at three levels: the price and total formulas, the selection of listings
// for a query, and whole orders sent through answerMarketOrder. An Order becomes a 126-byte
// message, the call updates the outpost and the starbase it is given, and the small readers pick
// fields out of the reply at fixed offsets. Most table cases start from a new outpost and
// starbase, so they cannot affect each other. Other tests make several calls on the same pair on
// purpose, because the later answer depends on the earlier one.
constexpr uint32_t kInstance = 4242;
constexpr uint32_t kRequest = 41;
// 2026-12-20 21:00 UTC in hours since the Unix epoch.
constexpr uint64_t kHour = 499605;

// The cases fill this by position, so the member order matters: {3, 0, 0, kHour, 0, 900, 0} is
// kind 3 with price 900 and cargo index 0. Moving a member would change the cases without a
// compile error wherever the types still convert.
struct Order {
    // 0 queries, 1 buys a resource, 2 sells one, 3 lists a cargo item, 4 buys a listing, 5 cancels
    // one, 6 collects one and 7 buys from the station's shop.
    uint8_t kind = 0;
    uint8_t resource = 0;
    uint32_t quantity = 0;
    // The hour whose price the pilot agreed to. A resource buy must name the current hour; 0 is
    // logged as none and serves for plain queries.
    uint64_t hour = kHour;
    uint64_t listing = 0;
    uint64_t price = 0;
    uint8_t cargoIndex = 0;
    uint8_t own = 0;
    // 255 means no filter, as does the 255 that orderMessage writes at byte 21.
    uint8_t typeFilter = 255;
    uint8_t sort = 0;
    uint32_t page = 0;
};

std::vector<uint8_t> orderMessage(const Order& o) {
    MessageBuilder m(MessageType::MarketOrder, 126);
    m.u32(8, kRequest).u32(12, kInstance).u8(16, o.kind).u8(17, o.resource).u8(18, o.cargoIndex);
    m.u8(19, o.own).u8(20, o.typeFilter).u8(21, 255).u8(22, o.sort).u32(23, o.quantity);
    m.u32(27, o.page).u64(31, o.hour).u64(39, o.listing).u64(47, o.price);
    return std::move(m.bytes);
}

// The status is 96 bytes from byte 6475, right after the listing rows: 5839 + 12 * 53 = 6475.
std::string statusOf(std::span<const uint8_t> m) {
    const char* text = reinterpret_cast<const char*>(m.data() + 6475);
    return std::string(text, strnlen(text, 96));
}
uint8_t listingCount(std::span<const uint8_t> m) {
    return m[22];
}
// Rows are 53 bytes: the id in the first 8, the price in the next 8, and the item record from byte
// 16. A row index must stay below 12, or the read lands in the status text.
uint64_t listingIdAt(std::span<const uint8_t> m, size_t row) {
    return loadU64At(m, 5839 + 53 * row);
}
uint64_t listingPriceAt(std::span<const uint8_t> m, size_t row) {
    return loadU64At(m, 5839 + 53 * row + 8);
}

TEST(FakeServerMarket, EveryUpdatePassesTheClientsCheckAndEchoesTheOrderApartFromItsSequence) {
    Outpost outpost = sessionOutpost("TESTPILOT");
    const struct {
        const char* what;
        // Filled by position: own listings only, the type filter, a second filter, the sort and
        // the page. With 15 listings and 12 rows, page 0 shows 12 and page 1 the other 3.
        MarketQuery query;
        uint64_t hour;
        std::string status;
        uint8_t count;
        uint32_t page;
    } cases[] = {
        {"the first page", {}, kHour, "", 12, 0},
        {"the last page", {false, 255, 255, 0, 1}, kHour, "", 3, 1},
        {"a page past the last shows the last", {false, 255, 255, 0, 9}, kHour, "", 3, 1},
        {"the pilot's own listings", {true, 255, 255, 0, 0}, kHour, "", 2, 0},
        {"a filter nothing matches", {false, kind::EmpIII, 255, 0, 0}, kHour, "", 0, 0},
        {"a status text longer than its field is cut", {}, kHour, std::string(120, 'A'), 12, 0},
        {"another week's prices", {}, kHour + 85, "ORDER FILLED · 40 ALLOY", 12, 0},
        {"a day later", {}, kHour + 24 * 3 + 7, "", 12, 0},
    };
    // Starts at 0, so the first update must already carry a sequence above 0. It outlives the
    // cases because the order between updates is what is checked.
    uint32_t lastSequence = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> m = marketUpdateMessage(outpost, c.query, kRequest, kInstance,
                                                           c.hour, 4820, c.status, false);
        EXPECT_TRUE(isValidMarketUpdate(m));
        EXPECT_EQ(loadU32At(m, 12), kRequest);
        EXPECT_NE(loadU32At(m, 8), kRequest);
        EXPECT_GT(loadU32At(m, 8), lastSequence) << "each update newer than the one before";
        lastSequence = loadU32At(m, 8);
        EXPECT_EQ(loadU32At(m, 16), kInstance);
        EXPECT_EQ(listingCount(m), c.count);
        // The page sent back is the one shown, not the one asked for: a query for page 9 reports
        // page 1.
        EXPECT_EQ(loadU32At(m, 23), c.page);
        EXPECT_EQ(loadU64At(m, 31), c.hour);
        EXPECT_EQ(loadU64At(m, 39), c.hour - kOutpostLiveHours);
        EXPECT_EQ(loadU64At(m, 47), 4820u);
        // The field keeps a closing zero, so 120 characters come back as 95.
        EXPECT_EQ(statusOf(m), c.status.substr(0, 95));
    }
}

TEST(FakeServerMarket, PricesStayWithinTheClientsBoundsAndVaryOverTheMonth) {
    // One factor for each resource index, which scales both bounds. Resource 2 has factor 4 and
    // must stay between 80 * 4 = 320 and 140 * 4 = 560.
    constexpr std::array<uint32_t, 4> kBase = {1, 2, 4, 3};
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        uint16_t low = UINT16_MAX, high = 0;
        // Covers 719 hours back, the current hour and 1440 hours ahead, 2160 hours in all. The
        // ASSERTs in the loop stop at the first bad hour instead of reporting each one.
        for (uint64_t h = kHour - 719; h <= kHour + 24 * 60; ++h) {
            const uint16_t p = outpostPrice(r, h);
            ASSERT_GE(p, 80 * kBase[r]) << h;
            ASSERT_LE(p, 140 * kBase[r]) << h;
            low = std::min(low, p);
            high = std::max(high, p);
        }
        // The allowed band is 60 times the factor wide, so the prices must use more than half of
        // it; a constant price would pass the bounds but fail here.
        EXPECT_GT(high - low, 30 * kBase[r]) << "a history worth a chart";
    }
}

TEST(FakeServerMarket, ListingsArePagedFilteredAndSortedAsTheQueryAsks) {
    const Outpost outpost = sessionOutpost("TESTPILOT");
    // The selection is not cut into pages: the default query returns all 15 listings, and the
    // 12-row limit applies to the message.
    EXPECT_EQ(selectListings(outpost, {}).size(), 15u);
    const auto own = selectListings(outpost, {true, 255, 255, 0, 0});
    ASSERT_EQ(own.size(), 2u);
    EXPECT_TRUE(own[0]->own && own[1]->own);
    EXPECT_EQ(own[0]->seller, "TESTPILOT");
    EXPECT_NE(own[0]->heldForCollection, own[1]->heldForCollection) << "one on sale, one held";
    // Sort 1 puts the cheapest first. Three matches let both neighbouring pairs be compared.
    const auto cannons = selectListings(outpost, {false, kind::CadencePulseCannon, 255, 1, 0});
    ASSERT_EQ(cannons.size(), 3u);
    EXPECT_LE(cannons[0]->price, cannons[1]->price);
    EXPECT_LE(cannons[1]->price, cannons[2]->price);
    // Sort 0 puts the newest first, and a higher id means a newer listing.
    const auto newest = selectListings(outpost, {});
    EXPECT_GT(newest[0]->id, newest[14]->id);
    // A seller name the client would refuse would cost it every update: the stand-in's own name
    // stands in for it.
    EXPECT_EQ(sessionOutpost("x").listings[8].seller, "OWN PILOT");
}

TEST(FakeServerMarket, BuyTotalsRoundUpWithTheOutpostsMargin) {
    const struct {
        uint64_t quantity, price, total;
    } cases[] = {
        {1, 50, 1},              // 0.65 BURST rounds up
        {100, 100, 130},         // exact
        {3, 77, 4},              // 3.0030 rounds up
        {250000, 560, 1820000},  // the largest order at the dearest plutonium price
    };
    // Prices are in hundredths of a BURST and the margin is 30 percent, so the total is quantity *
    // price * 1.3 / 100, rounded up: 3 * 77 = 231 gives 2.31 * 1.3 = 3.003 and so 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(resourceBuyTotal(c.quantity, c.price), c.total);
    }
}

TEST(FakeServerMarket, AResourceBuyFillsTheHoldAndTakesThePriceOrIsRefusedWithoutAChange) {
    // The session's VIPER has room for 49 units besides the module in its cargo, once it has
    // spent the resources it carries on its refit at the forge, as it has when it reaches the
    // outpost.
    const uint64_t alloyTotal = resourceBuyTotal(40, outpostPrice(0, kHour));
    const struct {
        const char* what;
        Order order;
        uint64_t balance;
        bool filled;
        const char* status;
    } cases[] = {
        {"40 Alloy", {1, 0, 40}, 5000, true, "ORDER FILLED · 40 ALLOY"},
        {"the cargo's room", {1, 3, 49}, 5000, true, "ORDER FILLED · 49 DEPLETED URANIUM"},
        {"the whole balance", {1, 0, 40}, alloyTotal, true, "ORDER FILLED · 40 ALLOY"},
        {"one BURST short", {1, 0, 40}, alloyTotal - 1, false, "ORDER REFUSED · NOT ENOUGH BURST"},
        {"one unit beyond the cargo's room",
         {1, 3, 50},
         5000,
         false,
         "ORDER REFUSED · NOT ENOUGH ROOM IN THE SHIP'S HOLD"},
        {"an hour ago's price",
         {1, 0, 40, kHour - 1},
         5000,
         false,
         "PRICE HOUR CLOSED · REVIEW YOUR ORDER"},
        {"beyond the stock",
         {1, 1, 21501},
         1000000000,
         false,
         "ORDER REFUSED · ONLY 21,500 UNITS IN STOCK"},
        {"no quantity",
         {1, 0, 0},
         5000,
         false,
         "ORDER REFUSED · ENTER A QUANTITY FROM 1 TO 250,000"},
    };
    // The refusals also fix the order of the checks: 21501 units would overrun the 49-unit hold as
    // well, yet the status names the stock, so the stock is checked before the room. The huge
    // balance in that case keeps the price out of the question.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outpost outpost = sessionOutpost("TESTPILOT");
        Starbase starbase = sessionStarbase(2);
        // Emptied to get the 49 units of room that the cases count on; the session's own resources
        // would take up part of it.
        starbase.ship.resources = {};
        starbase.balance = c.balance;
        const auto resourcesBefore = starbase.ship.resources;
        const auto stockBefore = outpost.stock;
        const MarketAnswer a =
            answerMarketOrder(outpost, starbase, orderMessage(c.order), kInstance, kHour);
        // An ASSERT, since the checks below read fixed offsets that mean something only in a
        // well-formed update.
        ASSERT_TRUE(isValidMarketUpdate(a.reply));
        EXPECT_EQ(loadU32At(a.reply, 12), kRequest);
        EXPECT_EQ(statusOf(a.reply), c.status);
        EXPECT_EQ(a.reply[21], c.filled ? 1 : 0);
        EXPECT_EQ(a.shipChanged, c.filled);
        EXPECT_EQ(a.balanceChanged, c.filled);
        EXPECT_EQ(a.line.ends_with(" refused"), !c.filled) << a.line;
        const size_t r = c.order.resource;
        // Computed for refused orders too, but used only when the order is filled.
        const uint64_t total = resourceBuyTotal(c.order.quantity, outpostPrice(r, kHour));
        EXPECT_EQ(starbase.balance, c.filled ? c.balance - total : c.balance);
        EXPECT_EQ(loadU64At(a.reply, 47), starbase.balance) << "the update carries the new balance";
        // The hold counts thousandths of a unit while the order and the stock count whole units:
        // 40 units add 40000 here and take 40 from the stock.
        EXPECT_EQ(starbase.ship.resources[r],
                  resourcesBefore[r] + (c.filled ? c.order.quantity * 1000 : 0));
        EXPECT_EQ(outpost.stock[r], stockBefore[r] - (c.filled ? c.order.quantity : 0));
        EXPECT_EQ(loadU32At(a.reply, 55 + 4 * r), outpost.stock[r]);
        EXPECT_TRUE(starbase.ship.isValid());
    }
}

TEST(FakeServerMarket, OrdersAreLoggedAndAResourceSaleIsLeftUnanswered) {
    Outpost outpost = sessionOutpost("TESTPILOT");
    Starbase starbase = sessionStarbase(2);
    const MarketAnswer buy =
        answerMarketOrder(outpost, starbase, orderMessage({1, 0, 40}), kInstance, kHour);
    EXPECT_EQ(buy.line,
              "market_order kind=1 resource=0 quantity=40 hour=current price=0 "
              "listing=0 page=0");
    // Taken after the buy, so the comparison below covers the sale alone.
    const uint64_t balance = starbase.balance;
    const auto resources = starbase.ship.resources;
    const MarketAnswer sell =
        answerMarketOrder(outpost, starbase, orderMessage({2, 0, 100}), kInstance, kHour);
    EXPECT_EQ(sell.line,
              "market_order kind=2 resource=0 quantity=100 hour=current price=0 "
              "listing=0 page=0 unanswered");
    // An empty reply means that no update is to be sent, and the log line ends in unanswered
    // instead of refused.
    EXPECT_TRUE(sell.reply.empty());
    EXPECT_FALSE(sell.shipChanged || sell.balanceChanged);
    EXPECT_EQ(starbase.balance, balance);
    EXPECT_EQ(starbase.ship.resources, resources);
    EXPECT_EQ(answerMarketOrder(outpost, starbase, std::vector<uint8_t>(20), kInstance, kHour).line,
              "market_order unreadable");
}

TEST(FakeServerMarket, OnlyAVisitsFirstQuerySpeaksSoTheClientsOwnStatusLineStays) {
    Outpost outpost = sessionOutpost("TESTPILOT");
    Starbase starbase = sessionStarbase(2);
    // With hour 0 and the default kind 0 this is a plain query that agrees to no price.
    Order query;
    query.hour = 0;
    const MarketAnswer first =
        answerMarketOrder(outpost, starbase, orderMessage(query), kInstance, kHour);
    EXPECT_EQ(statusOf(first.reply), "LOCAL MARKET CONNECTED · PRICES FOR THIS HOUR");
    EXPECT_EQ(first.line,
              "market_order kind=0 resource=0 quantity=0 hour=none price=0 listing=0 "
              "page=0");
    // The same message again on the same outpost and starbase, so only what the first call left
    // behind can make the status empty.
    const MarketAnswer later =
        answerMarketOrder(outpost, starbase, orderMessage(query), kInstance, kHour);
    EXPECT_TRUE(isValidMarketUpdate(later.reply));
    EXPECT_EQ(statusOf(later.reply), "");
    EXPECT_FALSE(later.shipChanged || later.balanceChanged);
}

TEST(FakeServerMarket, ListingOrdersMoveItemsBetweenTheCargoAndTheMarket) {
    // Used only to look up ids. Each case makes its own outpost, so this relies on sessionOutpost
    // giving the same listings the same ids every time.
    const Outpost fresh = sessionOutpost("TESTPILOT");
    const uint64_t others = fresh.listings[0].id;  // ACE's pulse cannon at 420
    // Both listings are the pilot's own but in different states: index 13 is still on sale and can
    // be cancelled, index 8 is held and can be collected.
    const uint64_t ownOnSale = fresh.listings[13].id;
    const uint64_t ownHeld = fresh.listings[8].id;
    const struct {
        const char* what;
        Order order;
        bool done;
        int balanceChange;
        int cargoChange;
        int listingsChange;
        const char* status;
    } cases[] = {
        {"buy another pilot's listing",
         {4, 0, 0, kHour, others},
         true,
         -420,
         1,
         -1,
         "PURCHASE COMPLETE · ITEM DELIVERED TO CARGO"},
        {"buy the pilot's own",
         {4, 0, 0, kHour, ownOnSale},
         false,
         0,
         0,
         0,
         "YOU CANNOT BUY YOUR OWN LISTING"},
        {"buy one that is gone",
         {4, 0, 0, kHour, 12345},
         false,
         0,
         0,
         0,
         "LISTING NO LONGER AVAILABLE"},
        {"cancel the own listing on sale",
         {5, 0, 0, kHour, ownOnSale},
         true,
         0,
         1,
         -1,
         "LISTING CANCELLED · ITEM RETURNED TO CARGO"},
        {"cancel another pilot's",
         {5, 0, 0, kHour, others},
         false,
         0,
         0,
         0,
         "ONLY YOUR OWN LISTINGS CAN BE CANCELLED"},
        {"collect the held one",
         {6, 0, 0, kHour, ownHeld},
         true,
         0,
         1,
         -1,
         "ITEM COLLECTED INTO CARGO"},
        {"collect one still on sale",
         {6, 0, 0, kHour, ownOnSale},
         false,
         0,
         0,
         0,
         "NOTHING TO COLLECT FROM THIS LISTING"},
        {"list the cargo's module",
         {3, 0, 0, kHour, 0, 900, 0},
         true,
         0,
         -1,
         1,
         "ITEM LISTED FOR 900 BURST"},
        {"list a stack that is not there",
         {3, 0, 0, kHour, 0, 900, 7},
         false,
         0,
         0,
         0,
         "LISTING REFUSED · CHOOSE A CARGO ITEM AND A PRICE"},
        {"buy the station's tuning",
         {7, 0, 1, kHour, 0, 1},
         false,
         0,
         0,
         0,
         "THE STATION SHOP IS CLOSED AT THIS OUTPOST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outpost outpost = sessionOutpost("TESTPILOT");
        Starbase starbase = sessionStarbase(2);
        // Read before the order, since the order changes the same ship.
        const int cargoBefore = starbase.ship.cargoCount;
        const MarketAnswer a =
            answerMarketOrder(outpost, starbase, orderMessage(c.order), kInstance, kHour);
        ASSERT_TRUE(isValidMarketUpdate(a.reply));
        EXPECT_EQ(statusOf(a.reply), c.status);
        EXPECT_EQ(a.line.ends_with(" refused"), !c.done) << a.line;
        // Both sides are made signed because the change can be negative: a purchase at 420 gives
        // the session's balance - 420.
        EXPECT_EQ(static_cast<int64_t>(starbase.balance),
                  static_cast<int64_t>(kSessionBurstBalance) + c.balanceChange);
        EXPECT_EQ(starbase.ship.cargoCount, cargoBefore + c.cargoChange);
        EXPECT_EQ(static_cast<int>(outpost.listings.size()), 15 + c.listingsChange);
        // In these cases the ship changes exactly when an item enters or leaves the cargo, so
        // refused orders must report no change.
        EXPECT_EQ(a.shipChanged, c.cargoChange != 0);
        EXPECT_TRUE(starbase.ship.isValid());
    }
}

TEST(FakeServerMarket, AListedItemShowsAmongThePilotsOwnListings) {
    Outpost outpost = sessionOutpost("TESTPILOT");
    Starbase starbase = sessionStarbase(2);
    // Copied before the listing order, which takes the module out of the cargo.
    const ItemRecord module = starbase.ship.cargo[0];
    answerMarketOrder(outpost, starbase, orderMessage({3, 0, 0, kHour, 0, 900, 0}), kInstance,
                      kHour);
    // A second order that asks only for the pilot's own listings; the session starts with two, so
    // the new one makes three.
    Order own;
    own.own = 1;
    const MarketAnswer a =
        answerMarketOrder(outpost, starbase, orderMessage(own), kInstance, kHour);
    ASSERT_TRUE(isValidMarketUpdate(a.reply));
    ASSERT_EQ(listingCount(a.reply), 3);
    EXPECT_EQ(listingPriceAt(a.reply, 0), 900u) << "the newest first";
    // The item record follows the 8-byte id and the 8-byte price of the first row.
    const auto item = std::span<const uint8_t>(a.reply).subspan(5839 + 16).first<kItemRecordSize>();
    EXPECT_TRUE(decodeItemRecord(item) == module) << "the cargo's module, as it was";
    // The outpost appends a new listing at the end of its list, while the reply shows the newest
    // first, so the last stored listing must match the first row.
    EXPECT_EQ(listingIdAt(a.reply, 0), outpost.listings.back().id);
}

}  // namespace
}  // namespace halcyra::testing
