// The one market request in flight: CONFIRM sends the draft, the answer is the update echoing its
// id, silence turns into a time-out after 10 s, a new price hour closes a resource order's
// review, and leaving the outpost drops what the visit left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/station_steps/market_forge_steps.h"
#include "station/market/market_input.h"
#include "station/market/market_orders.h"
#include "station/market/market_selection.h"
#include "tests/station_market/market_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Follows a market request from sending to its end, with the client on one side and a ServerLink
// receiving its messages on the other. Replies are built as Snapshots, queued in net.marketUpdates
// and taken in by the next updateMarket call, which also runs the timers. The shared state is
// pendingMarketRequestId: it is nonzero while a request waits and blocks both a new review and a
// new order. Tests that need a connection begin with goOnline or arriveOnline; the others place a
// snapshot by hand and set marketOpen themselves.
struct MarketRequests : MarketClient {
    ServerLink link;

    void SetUp() override {
        MarketClient::SetUp();
        // Closed with no time left on the refresh timer, so the first updateMarket counts as an
        // arrival and, when online, sends the first query.
        client.marketOpen = 0;
        client.marketRefreshTimer = 0;
    }
    // Online at the outpost with the first query sent and answered.
    uint32_t arriveOnline() {
        // 0 doubles as the failure value, since a waiting request has a nonzero id; callers assert
        // on it before going further.
        if (!goOnline(link)) return 0;
        updateMarket(&client, 0.016f);
        const uint32_t query = client.pendingMarketRequestId;
        Snapshot s;
        // The reply must echo the query's id, or the query would stay pending and block every
        // review that follows.
        s.echo = query;
        net.marketUpdates.push_back(s.build());
        updateMarket(&client, 0.016f);
        return query;
    }
    // The default hour equals the snapshot's usual one, so an answer does not also set off the
    // new-hour rule unless a test asks for it.
    void answer(uint32_t echo, uint64_t hour = 400000, const char* text = "") {
        Snapshot s;
        s.echo = echo;
        s.hour = hour;
        s.text = text;
        net.marketUpdates.push_back(s.build());
        updateMarket(&client, 0.016f);
    }
    void openResourceReview() {
        client.marketTab = 0;
        client.tradeQuantityText = "10";
        prepareTradeOrderConfirmation(&client);
    }
    void confirm() {
        // Stands in for the press, so the click handler sees press and release on the same button.
        // It also skips the press handler's own check for a disabled control, which leaves the
        // click handler to refuse by itself.
        client.marketPressedControl = kMarketConfirm;
        handleResourceTradeClick(&client, midX(kMarketConfirm), midY(kMarketConfirm));
    }
};

TEST_F(MarketRequests, ConfirmSendsTheDraftAndOnlyTheEchoOfItsIdAnswersIt) {
    ASSERT_NE(arriveOnline(), 0u);
    ASSERT_EQ(client.pendingMarketRequestId, 0u);
    openResourceReview();
    ASSERT_EQ(client.tradeOrderOpen, 1) << client.marketStatusText;
    const uint32_t counter = net.marketOrderCounter;
    confirm();
    EXPECT_EQ(client.tradeOrderOpen, 0);
    const uint32_t order = client.pendingMarketRequestId;
    ASSERT_NE(order, 0u) << client.marketStatusText;
    EXPECT_EQ(net.marketOrderCounter, counter + 1);
    EXPECT_FLOAT_EQ(client.marketRefreshTimer, 5.0f);
    // Two messages are expected because the arrival query is a market order message as well. Index
    // 0 is that query and index 1 the confirmed order.
    const auto sent = link.received(MessageType::MarketOrder, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1][16], 1) << "a resource buy";
    EXPECT_EQ(u32At(sent[1], 23), 10u);
    EXPECT_EQ(u32At(sent[1], 8), order) << "the request id is the order's sequence";

    // A foreign echo must change neither the pending id nor the status line, so its text may not
    // appear either.
    answer(order + 7, 400000, "SOMEONE ELSE'S ANSWER");
    EXPECT_EQ(client.pendingMarketRequestId, order) << "another id does not answer it";
    EXPECT_EQ(client.marketStatusText, "CONNECTING TO LOCAL MARKET");

    // The server's own sequence at offset 8 is not the echo.
    Snapshot s;
    s.text = "SEQUENCE ONLY";
    MarketUpdateMessage bySequence = s.build();
    putU32(bySequence, 8, order);
    net.marketUpdates.push_back(bySequence);
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.pendingMarketRequestId, order);

    answer(order, 400000, "BOUGHT 10 IRIDIUM");
    EXPECT_EQ(client.pendingMarketRequestId, 0u);
    EXPECT_EQ(client.marketStatusText, "BOUGHT 10 IRIDIUM");
}

TEST_F(MarketRequests, OneRequestInFlight) {
    ASSERT_TRUE(goOnline(link));
    updateMarket(&client, 0.016f);  // the arrival query goes out
    const uint32_t query = client.pendingMarketRequestId;
    ASSERT_NE(query, 0u);
    Snapshot s;
    // Without a snapshot the review would stay shut anyway; holding one leaves the unanswered
    // query as the only reason.
    hold(s);  // a snapshot from before, the query still unanswered
    const uint32_t counter = net.marketOrderCounter;

    openResourceReview();
    EXPECT_EQ(client.tradeOrderOpen, 0) << "no review while the query waits";
    // Forced open to reach the later barriers in turn: the control's enabled state, the press, the
    // click, and finally the submit call itself. Each must hold alone, and the unchanged order
    // counter shows that nothing was sent.
    client.tradeOrderOpen = 1;
    EXPECT_FALSE(isMarketControlEnabled(&client, kMarketConfirm));
    pressMarketPanelControl(&client, midX(kMarketConfirm), midY(kMarketConfirm));
    EXPECT_EQ(client.marketPressedControl, -1) << "CONFIRM is disabled";
    confirm();
    EXPECT_EQ(client.tradeOrderOpen, 1) << "CONFIRM while a query waits does nothing";
    submitMarketOrder(&client, client.tradeOrderImage);
    EXPECT_EQ(net.marketOrderCounter, counter);
    EXPECT_EQ(client.pendingMarketRequestId, query);

    client.tradeOrderOpen = 0;
    // The market request is cleared before the sale id is set, so the refusal can come only from
    // the waiting sale.
    client.pendingMarketRequestId = 0;
    client.pendingSaleId = 9;
    submitMarketOrder(&client, client.tradeOrderImage);
    EXPECT_EQ(net.marketOrderCounter, counter) << "nor while a shop sale waits";
}

TEST_F(MarketRequests, SilenceForTenSecondsBecomesADelayAndChangesNothing) {
    ASSERT_NE(arriveOnline(), 0u);
    openResourceReview();
    confirm();
    const uint32_t order = client.pendingMarketRequestId;
    ASSERT_NE(order, 0u);
    const int64_t balance = static_cast<int64_t>(net.burstBalance);
    // 4.0 + 5.9 = 9.9 s keeps the order waiting, and 0.2 more passes the 10 s limit. The first 9.9
    // s also outlast the 5 s refresh timer set on sending, so a refresh may not displace the
    // order.
    updateMarket(&client, 4.0f);
    updateMarket(&client, 5.9f);
    EXPECT_EQ(client.pendingMarketRequestId, order) << "9.9 s";
    updateMarket(&client, 0.2f);
    // Compared with the old id and not with 0, which leaves room for a new query to go out in the
    // same update.
    EXPECT_NE(client.pendingMarketRequestId, order);
    EXPECT_EQ(client.marketStatusText, "RESPONSE DELAYED - REFRESH TO CHECK THE RESULT");
    EXPECT_EQ(static_cast<int64_t>(net.burstBalance), balance) << "nothing changes by itself";
}

// goOnline is not called here, so the send itself fails. The review still closes and no id may
// stay behind, as nothing could answer it and it would block further orders until the time-out.
TEST_F(MarketRequests, ARefusedSendSaysTheLinkIsDownAndLeavesNothingWaiting) {
    hold(Snapshot{});
    client.marketOpen = 1;
    openResourceReview();
    ASSERT_EQ(client.tradeOrderOpen, 1);
    confirm();
    EXPECT_EQ(client.pendingMarketRequestId, 0u);
    EXPECT_EQ(client.marketStatusText, "MARKET LINK UNAVAILABLE");
    EXPECT_EQ(client.tradeOrderOpen, 0);
}

// A resource costs what the current hour says, so a review opened earlier shows an outdated total.
// A listing has its own fixed price, and its review survives the change.
TEST_F(MarketRequests, ANewHourClosesAResourceOrderButNotAnItemOrder) {
    struct Case {
        const char* name;
        int32_t tab;
        uint64_t hour;
        bool closes;
    };
    const Case cases[] = {
        {"a resource order, same hour", 0, 400000, false},
        {"a resource order, new hour", 0, 400001, true},
        {"a listing buy, new hour", 1, 400001, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Marked open so that updateMarket does not treat this as an arrival, which would reset
        // the tab and drop the snapshot. The 100 s timer keeps a refresh query out of the way.
        client.marketOpen = 1;
        client.marketRefreshTimer = 100.0f;
        Snapshot s;
        s.listings = {{5, 100, tradeItem(2, 40), "VEGA", false, false}};
        hold(s);
        client.marketTab = c.tab;
        client.marketSelectedRow = 0;
        client.tradeQuantityText = "10";
        prepareTradeOrderConfirmation(&client);
        ASSERT_EQ(client.tradeOrderOpen, 1) << c.name;
        // Cleared after the review opens, so that an empty line afterwards proves the update wrote
        // nothing.
        client.marketStatusText.clear();
        Snapshot next = s;
        next.hour = c.hour;
        net.marketUpdates.push_back(next.build());
        updateMarket(&client, 0.016f);
        EXPECT_EQ(client.tradeOrderOpen, c.closes ? 0 : 1) << c.name;
        EXPECT_EQ(client.marketStatusText,
                  c.closes ? "HOURLY PRICE UPDATED - REVIEW YOUR ORDER" : "")
            << c.name;
    }
}

TEST_F(MarketRequests, TheAnsweredPageBecomesTheListPageWithinTheTotal) {
    struct Case {
        uint32_t page;
        uint32_t total;
        int32_t listPage;
    };
    // With 12 listings to a page, 13 make pages 0 and 1, so page 5 is pulled back to 1; 48 make
    // four pages, so 3 is the last. 4000000000 does not fit the signed list page and must still
    // end as 0 instead of a negative number.
    const Case cases[] = {{1, 13, 1}, {5, 13, 1}, {0, 0, 0}, {4000000000u, 0, 0}, {3, 48, 3}};
    for (const Case& c : cases) {
        client.marketOpen = 1;
        client.marketRefreshTimer = 100.0f;
        Snapshot s;
        s.page = c.page;
        s.total = c.total;
        net.marketUpdates.push_back(s.build());
        updateMarket(&client, 0.016f);
        EXPECT_EQ(client.marketListPage, c.listPage) << c.page << " of " << c.total;
    }
}

TEST_F(MarketRequests, ArrivalStartsAfreshAndLeavingDropsWhatTheVisitLeftOpen) {
    // Leftovers of an earlier visit. Arrival has to clear the old snapshot too, so that outdated
    // prices are not taken for current ones.
    client.marketTab = 3;
    client.marketListPage = 2;
    setMarketTypeFilter(&client, 7);
    client.marketStatePresent = 1;
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.marketOpen, 1);
    EXPECT_EQ(client.marketTab, 0);
    EXPECT_EQ(client.marketListPage, 0);
    EXPECT_EQ(marketTypeFilter(&client), 255);
    EXPECT_EQ(client.marketStatePresent, 0);

    client.tradeOrderOpen = 1;
    client.marketDropdown = 2;
    client.marketPressedControl = 33;
    client.pendingSaleId = 4;
    // Ten seconds remain and the update lasts 0.016 s, so the sale can be dropped only by leaving,
    // not by its own time-out.
    client.pendingSaleTimer = 10.0f;
    // Undocking is the only trigger; the next updateMarket notices it while marketOpen is still 1
    // and closes everything at once.
    client.docked = 0;
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.marketOpen, 0);
    EXPECT_EQ(client.tradeOrderOpen, 0);
    EXPECT_EQ(client.marketDropdown, 0);
    EXPECT_EQ(client.marketPressedControl, -1);
    EXPECT_EQ(client.pendingSaleId, 0u);
}

}  // namespace
}  // namespace halcyra
