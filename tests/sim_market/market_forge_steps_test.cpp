/*
 * Runs the per-frame steps for the market, the forge warnings and the depot board against messages
 * built by hand. A test pushes server messages into the network queues, calls a step with the
 * seconds to pass, and reads the client's texts, timers and selections. Time moves only through
 * that argument, so the sums of the steps decide which timeouts fall due. Answers are tied to
 * requests by numbers inside the messages, and the helpers write these at fixed byte positions.
 * Tests with a server link also check what was sent, while the others rely on a send failing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/station_steps/depot_board_step.h"
#include "sim/station_steps/market_forge_steps.h"
#include "sim/zones/zone_bounds.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The three kinds look alike to the docking code used here, but only the first is asked for a
// status board.
constexpr uint8_t kResourceDepot = 8;
constexpr uint8_t kMiningDepot = 14;
constexpr uint8_t kTrainingGrounds = 15;

// Copies byte by byte because fields such as the one at 31 are not aligned for a 64-bit store. The
// caller must keep all eight bytes within the message.
template <size_t N>
void putU64(std::array<uint8_t, N>& m, size_t at, uint64_t v) {
    std::memcpy(m.data() + at, &v, 8);
}
template <size_t N>
uint64_t u64At(const std::array<uint8_t, N>& m, size_t at) {
    uint64_t v = 0;
    std::memcpy(&v, m.data() + at, 8);
    return v;
}
// Leaves out the terminating zero, so the text ends only where the image already holds one. An
// empty text changes nothing.
template <size_t N>
void putText(std::array<uint8_t, N>& m, size_t at, const char* text) {
    std::memcpy(m.data() + at, text, std::strlen(text));
}

// `sequence` is the server's own (a shop sale's answer is matched by it); `echo` the market
// request the update answers.
MarketUpdateMessage marketUpdate(uint32_t sequence, uint64_t priceStamp,
                                 std::vector<uint64_t> listings = {}, const char* text = "",
                                 uint32_t echo = 0) {
    // Starts from the type's default image and sets just the fields the step reads. Listing rows
    // are 53 bytes apart, so row 2 begins at 5839 + 2 * 53 = 5945. Twelve rows reach exactly to
    // the text at 6475, and a longer list would be overwritten by it.
    MarketUpdateMessage m = defaultMessageImage<MessageType::MarketUpdate>();
    putU32(m, 8, sequence);
    putU32(m, 12, echo);
    putU64(m, 31, priceStamp);
    m[22] = static_cast<uint8_t>(listings.size());
    for (size_t i = 0; i < listings.size(); ++i)
        putU64(m, 5839 + i * 53, listings[i]);
    putText(m, 6475, text);
    return m;
}

// Keeps the feed's order, so one comparison checks the wording, the number and the sequence of the
// announcements.
std::vector<std::string> feedTexts(const GameClient& client) {
    std::vector<std::string> texts;
    for (const SystemFeedEntry& e : client.systemFeed)
        texts.push_back(e.text);
    return texts;
}

struct MarketStep : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        zoneBounds = ZoneBounds{50000, 50000, 0, 0};
    }
    // Being docked is not enough for the market to open; the outpost must also be within 325 Rz. A
    // distance of 100 meets that, and the 400 used further down does not.
    void dockAtOutpost() {
        client.tradingOutpostPresent = 1;
        client.tradingOutpostPoint = {100.0f, 0.0f};
        client.docked = 1;
    }
};

TEST_F(MarketStep, SaleAmountsAreWrittenWithThousandsCommas) {
    struct Case {
        uint64_t amount;
        const char* notice;
    };
    // Covers both sides of the first comma, 999 and 1,000, and amounts with two and three commas.
    const Case cases[] = {
        {1234567, "COMPONENT SOLD  +1,234,567 BURST"},
        {999, "COMPONENT SOLD  +999 BURST"},
        {1000, "COMPONENT SOLD  +1,000 BURST"},
        {1000000000, "COMPONENT SOLD  +1,000,000,000 BURST"},
    };
    for (const Case& c : cases) {
        SaleResultMessage sale = defaultMessageImage<MessageType::SaleResult>();
        putU64(sale, 20, c.amount);
        net.saleResults.push_back(sale);
        updateMarket(&client, 0.016f);
        EXPECT_EQ(client.noticeText, c.notice);
        // The timer still holds its full 4 seconds after the frame that set it, so a new notice is
        // not shortened by that frame.
        EXPECT_FLOAT_EQ(client.noticeTimer, 4.0f);
    }
}

TEST_F(MarketStep, AnUnansweredSaleIsReportedOnceItsTimerRunsOut) {
    client.pendingSaleId = 7;
    // The first 0.3 s leaves 0.2 s, so nothing is reported yet. The second goes past zero, which
    // clears the sale and shows the notice.
    client.pendingSaleTimer = 0.5f;
    updateMarket(&client, 0.3f);
    EXPECT_EQ(client.pendingSaleId, 7u);
    EXPECT_TRUE(client.noticeText.empty());
    updateMarket(&client, 0.3f);
    EXPECT_EQ(client.pendingSaleId, 0u);
    EXPECT_EQ(client.noticeText, "SALE RESPONSE DELAYED - CHECK YOUR CARGO AND WALLET");
}

TEST_F(MarketStep, TheListingAnsweringASaleEndsItWithItsText) {
    client.pendingSaleId = 9;
    client.pendingSaleTimer = 10.0f;
    // Both point past the rows there are, so the answer has to bring them back to the first row
    // and page.
    client.selectedCargoEntry = 5;
    client.cargoListPage = 3;
    // The 9 is the message's own sequence and matches the pending sale, while the echo stays 0. A
    // sale is matched by the first and a market query by the second.
    net.marketUpdates.push_back(marketUpdate(9, 100, {}, "SOLD FOR 40 BURST"));
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.pendingSaleId, 0u);
    EXPECT_EQ(client.marketStatusText, "SOLD FOR 40 BURST");
    EXPECT_EQ(client.noticeText, "SOLD FOR 40 BURST");
    EXPECT_FLOAT_EQ(client.noticeTimer, 5.0f);
    EXPECT_EQ(client.selectedCargoEntry, 0) << "the selection is brought within the rows";
    EXPECT_EQ(client.cargoListPage, 0);
}

TEST_F(MarketStep, AListingThatArrivesAwayFromTheOutpostIsNotStored) {
    client.tradingOutpostPresent = 1;
    client.tradingOutpostPoint = {400.0f, 0.0f};  // beyond 325 Rz
    client.docked = 1;
    net.marketUpdates.push_back(marketUpdate(3, 100));
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.marketStatePresent, 0);
    EXPECT_EQ(client.marketOpen, 0);
}

TEST_F(MarketStep, ArrivingWithoutALinkResetsTheViewAndSaysTheLinkIsDown) {
    dockAtOutpost();
    // Left over from an earlier visit. Arriving must clear these values, so that a stale listing
    // or selection is not shown while the first query is out.
    client.marketSelectedRow = 4;
    client.marketTab = 2;
    client.marketStatePresent = 1;
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.marketOpen, 1);
    EXPECT_EQ(client.marketStatePresent, 0);
    EXPECT_EQ(client.marketSelectedRow, -1);
    EXPECT_EQ(client.marketTab, 0);
    EXPECT_EQ(client.marketOrderImage[20], 255);
    EXPECT_EQ(client.marketOrderImage[63], 255) << "no item";
    EXPECT_EQ(client.marketStatusText, "MARKET LINK UNAVAILABLE");
    // The send failed, so no request may be left waiting, or the step would hold back the next
    // query for an answer that cannot come.
    EXPECT_EQ(client.pendingMarketRequestId, 0u);

    client.docked = 0;
    client.tradeOrderOpen = 1;
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.marketOpen, 0);
    EXPECT_EQ(client.tradeOrderOpen, 0) << "leaving closes the order dialog";
}

TEST_F(MarketStep, TheQueryRepeatsEveryFiveSecondsOnlyWhileNothingWaits) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtOutpost();
    // Longer than the field allows. The text starts at byte 78 of the order, so 47 characters end
    // at 124 and byte 125 must be zero.
    client.marketSearchText = std::string(60, 'A');
    updateMarket(&client, 0.016f);
    const uint32_t first = client.pendingMarketRequestId;
    ASSERT_NE(first, 0u) << client.marketStatusText;
    EXPECT_EQ(client.marketStatusText, "CONNECTING TO LOCAL MARKET");
    const auto sent = link.received(MessageType::MarketOrder, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 0) << "a query";
    EXPECT_EQ(sent[0][78 + 46], 'A');
    EXPECT_EQ(sent[0][78 + 47], 0) << "at most 47 characters of the search";

    // The sequence is 0 and only the echo carries the request's number, which is what ends the
    // wait.
    net.marketUpdates.push_back(marketUpdate(0, 500, {}, "", first));
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.pendingMarketRequestId, 0u);
    EXPECT_EQ(client.marketStatePresent, 1);
    const uint32_t counter = net.marketOrderCounter;
    updateMarket(&client, 4.8f);
    EXPECT_EQ(net.marketOrderCounter, counter) << "within 5 s";

    struct Blocker {
        const char* name;
        uint8_t dialog;
        uint32_t sale;
    };
    // By the end of the first blocked frame 5.8 s have passed since the answer, so a query is due
    // and only the blocker holds it back. The long sale timer keeps the pending sale from running
    // out in between.
    for (const Blocker& b : {Blocker{"order dialog", 1, 0}, Blocker{"sale pending", 0, 4}}) {
        client.tradeOrderOpen = b.dialog;
        client.pendingSaleId = b.sale;
        client.pendingSaleTimer = 100.0f;
        updateMarket(&client, 1.0f);
        EXPECT_EQ(net.marketOrderCounter, counter) << b.name;
    }
    client.tradeOrderOpen = 0;
    client.pendingSaleId = 0;
    // The overdue query is not lost while blocked: it goes out in the first free frame, and the
    // timer starts again at 5 seconds.
    updateMarket(&client, 0.016f);
    EXPECT_EQ(net.marketOrderCounter, counter + 1);
    EXPECT_NE(client.pendingMarketRequestId, 0u);
    EXPECT_FLOAT_EQ(client.marketRefreshTimer, 5.0f);
}

TEST_F(MarketStep, AnOrderUnansweredForTenSecondsIsDroppedAndAskedAgain) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtOutpost();
    updateMarket(&client, 0.016f);
    ASSERT_NE(client.pendingMarketRequestId, 0u);
    const uint32_t counter = net.marketOrderCounter;
    // The 5 second refresh has long passed, but a waiting request holds the next query back, so
    // the counter stays.
    updateMarket(&client, 9.9f);
    EXPECT_EQ(net.marketOrderCounter, counter);
    // This makes 10.1 s in all. The request is dropped and a new query sent in the same frame, so
    // the counter rises by just one.
    updateMarket(&client, 0.2f);
    EXPECT_EQ(client.marketStatusText, "RESPONSE DELAYED - REFRESH TO CHECK THE RESULT");
    EXPECT_EQ(net.marketOrderCounter, counter + 1) << "the refresh follows at once";
}

TEST_F(MarketStep, ANewPriceHourClosesTheOrderDialogAndFollowsTheSelectedListing) {
    dockAtOutpost();
    // Marks the market as already open. Otherwise the step would treat this as an arrival and
    // reset the tab, the row and the stored listings set below.
    client.marketOpen = 1;
    client.marketRefreshTimer = 100.0f;  // no query this test
    client.marketState = marketUpdate(1, 400, {11, 22, 33});
    client.marketStatePresent = 1;
    client.marketTab = 1;
    client.marketSelectedRow = 1;  // listing 22
    client.tradeOrderOpen = 1;
    putU64(client.tradeOrderImage, 31, 400);  // a resource order reviewed at hour 400

    // The selection follows the listing's id and not its row number. With 11 gone, 22 moves from
    // row 1 to row 0 and stays selected.
    net.marketUpdates.push_back(marketUpdate(2, 400, {22, 33}));
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.tradeOrderOpen, 1) << "the same hour";
    EXPECT_EQ(client.marketSelectedRow, 0) << "listing 22 moved up";

    // Two things change at once: hour 401 differs from the 400 in the open order, which closes the
    // dialog, and listing 22 has disappeared, which clears the selection.
    net.marketUpdates.push_back(marketUpdate(3, 401, {33}));
    updateMarket(&client, 0.016f);
    EXPECT_EQ(client.tradeOrderOpen, 0);
    EXPECT_EQ(client.marketStatusText, "HOURLY PRICE UPDATED - REVIEW YOUR ORDER");
    EXPECT_EQ(client.marketSelectedRow, -1) << "listing 22 is gone";
    EXPECT_EQ(u64At(client.marketOrderImage, 31), 0u)
        << "the hour rides on a resource order's draft, not on the query";
}

// With the forge at the origin, a ship's x is its distance. The instance id has to equal the one
// in the jurisdiction status, or a hostile status is not applied.
struct ForgeWarnings : MarketStep {
    void SetUp() override {
        MarketStep::SetUp();
        client.networkStarted = 1;
        client.zoneInstanceId = kCommandZoneInstance;
        client.forgeDockPoint = {0.0f, 0.0f};
        client.forgeDockRadius = 300.0f;
    }
    // Bytes 12 and 40 hold the zone instance and the hostile mark. For a neutral ship the whole
    // record is withdrawn as well, not just the mark.
    void setHostile(bool hostile) {
        net.jurisdictionPresent = hostile ? 1 : 0;
        putU32(net.jurisdictionStatus, 12, kCommandZoneInstance);
        net.jurisdictionStatus[40] = hostile ? 1 : 0;
    }
};

TEST_F(ForgeWarnings, EachNewLevelIsAnnouncedOnceAndAgainAfterLeaving) {
    struct Step {
        float distance;
        bool hostile;
        uint8_t level;
        std::vector<std::string> announced;
    };
    const std::string visitor =
        "CONCORD FORGE \xC2\xB7 ATTACKING NEUTRAL VISITORS DRAWS FORGE FIRE";
    const std::string ranges = "HOSTILE SHIPS: WARNING GUNS 6,500 Rz \xC2\xB7 LETHAL RAIL 3,000 Rz";
    const std::string guns =
        "FACTION FORGE: HOSTILE SHIP \xC2\xB7 WARNING GUNS ACTIVE \xC2\xB7 DOCKING DENIED";
    const std::string rail = "FACTION FORGE: LETHAL RAIL RANGE \xC2\xB7 WITHDRAW";
    // The steps depend on their order, because the level carries over from one to the next. Only a
    // change of level announces something. Leaving range returns it to 0, so the visitor lines
    // come again at 6,400. The last step goes from 1 straight to 3 at exactly 3,000 and announces
    // the rail alone, without the guns line.
    const Step steps[] = {
        {6600, false, 0, {}},    {6400, false, 1, {visitor, ranges}},
        {6400, false, 1, {}},    {5000, true, 2, {guns}},
        {2900, true, 3, {rail}}, {2900, true, 3, {}},
        {7000, true, 0, {}},     {6400, false, 1, {visitor, ranges}},
        {3000, true, 3, {rail}},
    };
    for (const Step& s : steps) {
        client.entities[0].x = s.distance;
        setHostile(s.hostile);
        // Emptied each step so that the comparison sees only what this step added.
        client.systemFeed.clear();
        updateForgeWarnings(&client);
        EXPECT_EQ(client.forgeWarningLevel, s.level) << s.distance;
        EXPECT_EQ(feedTexts(client), s.announced) << s.distance;
    }
}

TEST_F(ForgeWarnings, TheVisitorNoticeNamesTheZonesForgeAndItsPolicing) {
    struct Case {
        int32_t zoneKind;
        const char* first;
    };
    // Zone kind 9 has no forge name of its own and gets the first one, as zone kind 0 does.
    const Case cases[] = {
        {0, "CONCORD FORGE \xC2\xB7 ATTACKING NEUTRAL VISITORS DRAWS FORGE FIRE"},
        {3, "COVENANT FORGE \xC2\xB7 VISITOR DISPUTES UNPOLICED \xC2\xB7 FACTION ASSETS DEFENDED"},
        {5, "DIRECTIVE FORGE \xC2\xB7 VISITOR DISPUTES UNPOLICED \xC2\xB7 FACTION ASSETS DEFENDED"},
        {9, "CONCORD FORGE \xC2\xB7 ATTACKING NEUTRAL VISITORS DRAWS FORGE FIRE"},
    };
    client.entities[0].x = 1000;
    for (const Case& c : cases) {
        client.currentZoneKind = c.zoneKind;
        // Without this the ship would already be at level 1 after the first case, and the other
        // zones would announce nothing.
        client.forgeWarningLevel = 0;
        client.systemFeed.clear();
        updateForgeWarnings(&client);
        ASSERT_EQ(client.systemFeed.size(), 2u) << c.zoneKind;
        EXPECT_EQ(client.systemFeed[0].text, c.first);
    }
}

TEST_F(ForgeWarnings, NoWarningWhereTheForgeCannotReachTheShip) {
    struct Case {
        const char* name;
        void (*set)(GameClient&);
    };
    const Case cases[] = {
        {"offline", [](GameClient& c) { c.networkStarted = 0; }},
        {"front end", [](GameClient& c) { c.outOfWorld = 1; }},
        {"wreckage field", [](GameClient& c) { c.inAlienWreckageField = 1; }},
        {"escort", [](GameClient& c) { c.escortMode = 1; }},
        {"ship lost", [](GameClient& c) { c.entities[0].alive = 0; }},
        {"no forge", [](GameClient& c) { c.forgeDockRadius = 0; }},
        {"hostile status of another zone",
         [](GameClient& c) {
             // The status now belongs to another instance and is ignored, so the ship counts as a
             // neutral visitor at level 1. Setting the remembered instance too keeps the change of
             // zone out of the case.
             c.zoneInstanceId = kCommandZoneInstance + 1;
             c.forgeWarningInstance = c.zoneInstanceId;
         }},
    };
    for (const Case& c : cases) {
        // A new client for each case, because a case switches off one condition and the next must
        // start with all of them met. Hostile at 2,000, the ship would otherwise be in lethal rail
        // range.
        GameClient fresh;
        fresh.networkStarted = 1;
        fresh.outOfWorld = 0;
        fresh.entities[0].alive = 1;
        fresh.entities[0].x = 2000;
        fresh.forgeDockPoint = {0.0f, 0.0f};
        fresh.forgeDockRadius = 300.0f;
        fresh.zoneInstanceId = kCommandZoneInstance;
        auto& freshNet = NetworkClientAccess::state(fresh.network);
        freshNet.jurisdictionPresent = 1;
        putU32(freshNet.jurisdictionStatus, 12, kCommandZoneInstance);
        freshNet.jurisdictionStatus[40] = 1;
        c.set(fresh);
        updateForgeWarnings(&fresh);
        // The one case that still expects a warning is recognised by its name, so changing that
        // text would make it expect 0.
        const uint8_t expected = std::string(c.name) == "hostile status of another zone" ? 1 : 0;
        EXPECT_EQ(fresh.forgeWarningLevel, expected) << c.name;
    }
}

TEST_F(ForgeWarnings, ANewZoneInstanceAnnouncesTheSameLevelAgain) {
    client.entities[0].x = 1000;
    updateForgeWarnings(&client);
    ASSERT_EQ(client.forgeWarningLevel, 1);
    client.systemFeed.clear();
    // The ship has not moved and the level is still 1, so the new instance alone brings the two
    // lines back.
    client.zoneInstanceId = kCommandZoneInstance + 1;
    updateForgeWarnings(&client);
    EXPECT_EQ(client.systemFeed.size(), 2u);
}

// A board echoing `echo`; the server's own sequence at 8 is another number.
ForgeJobStatusMessage jobStatus(uint32_t echo, uint32_t site, const char* text = "") {
    ForgeJobStatusMessage m = defaultMessageImage<MessageType::ForgeJobStatus>();
    // Kept well apart from the echo, so a step that matched on the wrong field would find no
    // pending request and fail the test.
    putU32(m, 8, echo + 1000);
    putU32(m, 12, echo);
    putU32(m, 20, site);
    m[41] = 1;
    putU64(m, 42, 0xABCDu);  // the first listed request's id
    putText(m, 202, text);
    return m;
}

struct DepotStatus : MarketStep {
    // Places the site around the origin, so that a ship there is within it. Each kind of site is
    // set up in the same way.
    void dockAt(uint32_t id, uint8_t kind) {
        placeSite(id, kind, 0.0f, 0.0f, 400.0f);
        client.docked = 1;
    }
};

TEST_F(DepotStatus, OnlyTheStatusOfTheDepotDockedAtIsHeld) {
    dockAt(77, kResourceDepot);
    client.hangarStoreInFlight = 1;  // no refresh in this test
    // Already set to the site docked at, so the step does not take this for a new arrival and
    // clear the values prepared here.
    client.depotSiteId = 77;
    client.depotRequestPending = 12;
    client.forgeJobStatusAge = 30.0f;
    // The echo matches the pending request but the site is 78 and not 77. Both must agree, so the
    // request stays open and the age keeps growing.
    net.forgeJobStatus.push_back(jobStatus(12, 78, "OTHER DEPOT"));
    updateForgeJobStatus(&client, 0.5f);
    EXPECT_EQ(client.depotListReceived, 0);
    EXPECT_EQ(client.depotRequestPending, 12u);
    EXPECT_FLOAT_EQ(client.forgeJobStatusAge, 30.5f);

    net.forgeJobStatus.push_back(jobStatus(12, 77, "3 JOBS RUNNING"));
    updateForgeJobStatus(&client, 0.5f);
    EXPECT_EQ(client.depotListReceived, 1);
    EXPECT_EQ(client.depotRequestPending, 0u);
    EXPECT_EQ(client.depotStatusText, "3 JOBS RUNNING");
    EXPECT_EQ(client.forgeJobStatusAge, 0.0f);
    EXPECT_EQ(depotBoardRequest(&client, 0).id, 0xABCDu);

    // Undocking clears the held site, so a board for 77 no longer has a depot to belong to. The
    // last text is left as it is.
    client.docked = 0;
    net.forgeJobStatus.push_back(jobStatus(13, 77, "LATE"));
    updateForgeJobStatus(&client, 0.5f);
    EXPECT_EQ(client.depotSiteId, 0u);
    EXPECT_EQ(client.depotStatusText, "3 JOBS RUNNING") << "undocked, nothing is taken";
}

TEST_F(DepotStatus, AnUnansweredRequestTimesOutAfterEightSeconds) {
    dockAt(77, kResourceDepot);
    client.hangarStoreInFlight = 1;
    client.depotSiteId = 77;
    client.depotRequestPending = 5;
    // About 6.9 s of this would be left after the 8.1 s below. The timeout brings it to zero or
    // less instead, so the next request does not wait for the rest of the interval.
    client.depotRequestTimer = 15.0f;
    updateForgeJobStatus(&client, 7.9f);
    EXPECT_EQ(client.depotRequestPending, 5u);
    updateForgeJobStatus(&client, 0.2f);
    EXPECT_EQ(client.depotRequestPending, 0u);
    EXPECT_EQ(client.depotStatusText, "RESPONSE DELAYED - REFRESH TO CHECK PROGRESS");
    EXPECT_LE(client.depotRequestTimer, 0.0f);
}

TEST_F(DepotStatus, OnlyAResourceDepotIsAskedForItsStatus) {
    struct Case {
        uint8_t kind;
        const char* text;
    };
    const Case cases[] = {
        {kResourceDepot, "DEPOT LINK NOT READY"},
        {kMiningDepot, ""},
        {kTrainingGrounds, ""},
    };
    uint32_t id = 100;
    for (const Case& c : cases) {
        // Removes the last case's site, and the new id makes each round an arrival at a different
        // depot, which is what clears the old text.
        net.zoneLayout.sites.clear();
        dockAt(++id, c.kind);
        client.depotStatusText = "OLD";
        updateForgeJobStatus(&client, 0.016f);
        EXPECT_EQ(client.depotSiteId, id);
        EXPECT_EQ(client.depotStatusText, c.text) << int(c.kind);
        EXPECT_LE(client.depotRequestTimer, 0.0f) << "a failed send is tried again next frame";
    }
}

TEST_F(DepotStatus, TheStatusIsAskedForEveryFifteenSecondsOnline) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAt(77, kResourceDepot);
    // Docking asks at once, without waiting for the first interval to pass.
    updateForgeJobStatus(&client, 0.016f);
    const uint32_t first = client.depotRequestPending;
    ASSERT_NE(first, 0u) << client.depotStatusText;
    const auto sent = link.received(MessageType::DepotRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 16), 77u);
    EXPECT_EQ(sent[0][20], 0) << "mode 0 asks for the status";
    net.forgeJobStatus.push_back(jobStatus(first, 77));
    // The steps add up to 14.0, 14.9 and 15.1 s, so the second request may appear only at the last
    // one. The answer taken here ends the first request, and so a new id must come from a new
    // request.
    updateForgeJobStatus(&client, 14.0f);
    EXPECT_EQ(client.depotRequestPending, 0u);
    updateForgeJobStatus(&client, 0.9f);
    EXPECT_EQ(client.depotRequestPending, 0u);
    updateForgeJobStatus(&client, 0.2f);
    EXPECT_NE(client.depotRequestPending, 0u);
}

}  // namespace
}  // namespace halcyra
