// The docked location screen of the depots and the depot step behind it: what a board shows
// (units and reward left, the claim's time left), which station services a board allows, how the
// step keeps the board of this visit and matches answers to the request in flight, and the
// DepotRequest bytes each button sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/messages/economy_messages.h"
#include "platform/window/window.h"
#include "rules/byte_codec.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "sim/station_steps/depot_board_step.h"
#include "sim/station_steps/station_services.h"
#include "station/depot/docked_location_screen.h"
#include "tests/sim_commands/command_fixture.h"
#include "tests/station_depot/depot_board_fixture.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr uint8_t kResourceDepotSite = 8;
constexpr uint8_t kMiningDepotSite = 14;
constexpr uint8_t kTrainingGroundsSite = 15;
// Also the number printed in the claim panel's "EMBER RESOURCE DEPOT 31".
constexpr uint32_t kSite = 31;
// The server clock stamped on the held boards, in seconds. Claim deadlines are written relative to
// it: kClock + 65 leaves 65 seconds when the board arrives.
constexpr uint64_t kClock = 50000;
constexpr int32_t kEmberLayer = 2;
// The colour of a countdown that is still running; the gold below replaces it once the claim has
// expired. Both are passed to shows() so that the colour is checked with the text.
constexpr Color kPale{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kExpiredGold{1.0f, 0.72f, 0.2f, 1.0f};

// The earned part is reward times delivered over requested, rounded down, and the rest is left:
// 250 x 40 / 100 = 100 earned, 150 left. Delivered units beyond the request count as the request,
// and a request for 0 units must not divide by zero.
TEST(DepotNumbers, RewardLeftIsWhatTheDeliveredUnitsHaveNotEarned) {
    struct Case {
        const char* name;
        uint64_t reward;
        uint32_t requested, delivered;
        uint64_t left;
    };
    // The last two cases need a product wider than 64 bits. In the very last one the result is
    // (2^64 - 2) / (2^32 - 1) rounded up; since 2^64 - 1 is (2^32 - 1)(2^32 + 1), that is 2^32 + 1
    // = 4294967297.
    const Case cases[] = {
        {"40 of 100 delivered on 250", 250, 100, 40, 150},
        {"nothing delivered", 250, 100, 0, 250},
        {"a third rounds the earned part down", 100, 3, 1, 67},
        {"all delivered", 999999, 60, 60, 0},
        {"more delivered than asked earns the whole", 500, 10, 25, 0},
        {"a request for 0 units earns nothing", 250, 0, 7, 250},
        {"a reward near 2^64 stays exact", UINT64_MAX, 3, 1, UINT64_MAX - UINT64_MAX / 3},
        // (2^64 - 2) - floor((2^32 - 2)(2^64 - 2) / (2^32 - 1)), worked out in whole numbers.
        {"a large reward and count do not overflow", UINT64_MAX - 1, UINT32_MAX, UINT32_MAX - 1,
         4294967297u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(depotRewardLeft(c.reward, c.requested, c.delivered), c.left) << c.name;
}

// Minutes are not folded into hours, so 3600 seconds read 60:00, and 725 seconds read 12:05. A
// deadline equal to the clock has already expired.
TEST(DepotNumbers, TimeLeftReadsMinutesAndTwoDigitSecondsUntilItExpires) {
    struct Case {
        uint64_t deadline, clock;
        const char* text;
    };
    const Case cases[] = {
        {1065, 1000, "1:05 LEFT"},
        {1725, 1000, "12:05 LEFT"},
        {1059, 1000, "0:59 LEFT"},
        {1001, 1000, "0:01 LEFT"},
        {4600, 1000, "60:00 LEFT"},
        {1000, 1000, "EXPIRED"},
        {1000, 1001, "EXPIRED"},
        {0, 0, "EXPIRED"},
        {UINT64_MAX, UINT64_MAX - 61, "1:01 LEFT"},
    };
    // The same string serves every case and starts with other content, so a formatter that
    // appended instead of replacing would fail.
    std::string text = "old";
    for (const Case& c : cases) {
        // The clock may be past the deadline. Both are unsigned, so a plain 1000 - 1001 would wrap
        // to a huge time left; the case expects EXPIRED.
        formatDepotTimeLeft(depotSecondsLeft(c.deadline, c.clock), &text);
        EXPECT_EQ(text, c.text) << c.deadline << " at " << c.clock;
    }
}

// A docked client with a known zone, balance and window size. Tests either put a board straight
// into the client with holdUsualBoard and look at the screen, or queue one in net.forgeJobStatus
// and let updateForgeJobStatus take it in.
struct Depot : CommandClient {
    ForgeJobStatusMessage board{};

    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
        // Outside the window, so the pointer rests on no button while the screens are drawn.
        client.mouseX = client.mouseY = -100;
        // The layer named on the screen, and the one a claim must carry to count as made here.
        client.currentZoneKind = kEmberLayer;
        // The same instance is written into every board and is expected back in the DepotRequest
        // bytes.
        net.zoneInstanceId = kCommandZoneInstance;
        net.burstBalance = 987654;
    }
    // Sets depotSiteId as well, so the next step takes this as a visit already under way. A test
    // that wants the arrival itself overwrites the id afterwards, and a test that docks at a
    // second site clears the zone's sites first.
    void dockAt(uint8_t kind, uint32_t site = kSite) {
        placeSite(site, kind, 0.0f, 0.0f, 150.0f);
        client.docked = 1;
        client.depotSiteId = site;
    }
    // The usual board (see depotBoard) held, with a claim when given.
    void holdUsualBoard(const BoardClaimSpec* claim = nullptr, float secondsSince = 0.0f) {
        // Echo 0 marks a board nobody asked for. The client gets its own copy, so later edits to
        // `board` don't reach it until holdBoard is called again.
        board = depotBoard(kSite, 0, kClock, kCommandZoneInstance);
        if (claim != nullptr) putBoardClaim(board, *claim);
        holdBoard(client, board, secondsSince);
    }
    // Codes come out in ascending order, and the expected lists have to be written that way.
    std::vector<int> available() {
        std::vector<int> codes;
        for (int code = 0; code < kStationServiceCount; ++code)
            if (isStationServiceAvailable(&client, code)) codes.push_back(code);
        return codes;
    }
    // Clears the queued texts first; otherwise a text from the previous draw would still be found,
    // and checks that something is no longer shown would fail.
    void draw() {
        client.textOverlay.clear();
        drawDockedLocationScreen(&client);
    }
    ::testing::AssertionResult shows(std::string_view text, const Color* colour = nullptr) {
        return queuesText(client.textOverlay, text, colour);
    }
    // Counts whole texts that are equal, not texts that contain the words, so three cards with the
    // same caption count as 3.
    int timesShown(std::string_view text) {
        int n = 0;
        for (const TextItem& t : client.textOverlay.queuedTexts())
            n += t.text == text ? 1 : 0;
        return n;
    }
};

// A claim on Iridium at this depot and layer: 40 of 300 delivered on a reward of 1,200.
BoardClaimSpec claimHere(uint64_t deadline) {
    // Claim 77 has earned 1200 x 40 / 300 = 160, which leaves the 1,040 shown in the claim panel.
    return {77, 1200, deadline, kSite, 300, 40, static_cast<uint8_t>(kEmberLayer), 1};
}

// Codes 0 to 2 claim a listed request, 3 delivers and 4 abandons the claim. Codes 5 to 9 don't
// depend on the board, but a request in flight switches off everything.
TEST_F(Depot, EachServiceIsAvailableByTheBoardAndTheClaim) {
    struct Case {
        const char* name;
        bool board;
        bool claim;
        uint64_t deadline;
        // Delivering needs the claim's own depot and layer; abandoning works from any depot as
        // long as the claim has time left.
        uint32_t claimDepot;
        uint8_t claimLayer;
        int32_t iridiumAboard;  // thousandths
        uint32_t pending;
        std::vector<int> available;
    };
    const uint8_t ember = kEmberLayer;
    // A claim on the board blocks codes 0 to 2 even when it has run out: exactly at the deadline
    // neither a new claim nor delivery nor abandoning is offered.
    const Case cases[] = {
        {"before the board", false, false, 0, 0, 0, 0, 0, {5, 6, 7, 8, 9}},
        // Request 1 is reserved and request 2 filled.
        {"no claim: only the open request", true, false, 0, 0, 0, 0, 0, {0, 5, 6, 7, 8, 9}},
        {"a claim with its resource aboard",
         true,
         true,
         kClock + 65,
         kSite,
         ember,
         12000,
         0,
         {3, 4, 5, 6, 7, 8, 9}},
        {"a claim with none aboard is only abandoned",
         true,
         true,
         kClock + 65,
         kSite,
         ember,
         0,
         0,
         {4, 5, 6, 7, 8, 9}},
        {"exactly at the deadline", true, true, kClock, kSite, ember, 12000, 0, {5, 6, 7, 8, 9}},
        {"a claim from another depot",
         true,
         true,
         kClock + 65,
         kSite + 1,
         ember,
         12000,
         0,
         {4, 5, 6, 7, 8, 9}},
        {"a claim on another layer",
         true,
         true,
         kClock + 65,
         kSite,
         ember + 1,
         12000,
         0,
         {4, 5, 6, 7, 8, 9}},
        {"a request in flight", true, false, 0, 0, 0, 12000, 9, {}},
    };
    dockAt(kResourceDepotSite);
    for (const Case& c : cases) {
        // Takes away the board of the previous case. Only holdUsualBoard sets the flag again, so a
        // case without a board really has none.
        client.depotListReceived = 0;
        if (c.board) {
            BoardClaimSpec claim = claimHere(c.deadline);
            claim.depotNumber = c.claimDepot;
            claim.layer = c.claimLayer;
            holdUsualBoard(c.claim ? &claim : nullptr);
        }
        // Set in each case, as the amount would otherwise carry over. 12000 thousandths are 12
        // units, enough to offer the delivery.
        client.resourceAmounts[1] = c.iridiumAboard;
        client.depotRequestPending = c.pending;
        EXPECT_EQ(available(), c.available) << c.name;
    }
}

// The cards show what is left, not what was asked: the small request has 100 - 40 = 60 units and
// 250 - 100 = 150 BURST to go. The filled one stays on the board with 0 units and 0 BURST.
TEST_F(Depot, TheBoardShowsUnitsRewardsAndEachRequestsButton) {
    dockAt(kResourceDepotSite);
    holdUsualBoard();
    draw();
    for (const char* text :
         {"RESOURCE DEPOT", "987,654 BURST", "EMBER \xC2\xB7 PROTECTED BERTH", "REFRESH",
          "SMALL \xC2\xB7 Alloy", "60 units  \xC2\xB7  30 min", "150 BURST REWARD",
          "MEDIUM \xC2\xB7 Iridium", "300 units  \xC2\xB7  60 min", "1,200 BURST REWARD",
          "LARGE \xC2\xB7 Plutonium", "0 units  \xC2\xB7  60 min", "0 BURST REWARD",
          "CLAIM REQUEST", "RESERVED", "REQUEST FILLED"})
        EXPECT_TRUE(shows(text));
    EXPECT_TRUE(
        shows("NO ACTIVE CLAIM \xC2\xB7 Choose a request above. Small jobs ask for 100 "
              "Alloy."));
    EXPECT_FALSE(shows("DELIVER SHIP CARGO")) << "no claim, no claim buttons";
    // The connecting caption belongs to the time before a board; with one held, no card may still
    // show it.
    EXPECT_EQ(timesShown("CONNECTING..."), 0);
}

// Time runs by the board's age, without a new board: the deadline is 70 seconds after the board's
// clock, and the age counts in whole seconds, so 5.6 takes off 5 and leaves 1:05. Cargo is rounded
// down in the same way, 12.5 units to 12.
TEST_F(Depot, TheClaimPanelCountsDownToExpired) {
    dockAt(kResourceDepotSite);
    client.resourceAmounts[1] = 12500;  // 12.5 units of Iridium aboard
    const BoardClaimSpec claim = claimHere(kClock + 70);
    holdUsualBoard(&claim, 5.6f);  // 5 whole seconds since the board: 65 left
    draw();
    EXPECT_TRUE(shows("ACTIVE \xC2\xB7 Iridium  40/300"));
    EXPECT_TRUE(shows("EMBER RESOURCE DEPOT 31"));
    EXPECT_TRUE(shows("SHIP CARGO 12  \xC2\xB7  REMAINING REWARD 1,040 BURST"));
    EXPECT_TRUE(shows("1:05 LEFT", &kPale));
    EXPECT_TRUE(shows("DELIVER SHIP CARGO"));
    EXPECT_TRUE(shows("ABANDON CLAIM"));

    // The age now equals the full 70 seconds, so nothing is left. The screen and both claim
    // services must agree on that in the same frame.
    client.forgeJobStatusAge = 70.0f;
    draw();
    EXPECT_TRUE(shows("EXPIRED", &kExpiredGold));
    EXPECT_FALSE(isStationServiceAvailable(&client, kServiceDeliver));
    EXPECT_FALSE(isStationServiceAvailable(&client, kServiceAbandon));
}

// While a request is in flight the updating text takes the status line's place; the stored status
// is kept and shows again as soon as the pending id is 0.
TEST_F(Depot, BeforeTheBoardEachCardIsConnectingAndTheStatusLineFollowsTheRequest) {
    dockAt(kResourceDepotSite);
    client.depotRequestPending = 4;
    client.depotStatusText = "DEPOT LINK NOT READY";
    draw();
    // One for each of the board's three request cards.
    EXPECT_EQ(timesShown("CONNECTING..."), 3);
    EXPECT_FALSE(shows("CLAIM REQUEST"));
    EXPECT_TRUE(shows("UPDATING DEPOT..."));
    EXPECT_FALSE(shows("DEPOT LINK NOT READY"));
    client.depotRequestPending = 0;
    draw();
    EXPECT_TRUE(shows("DEPOT LINK NOT READY"));
}

// No board is held here, so the mining depot and the grounds must draw without one, and without
// the connecting captions a resource depot would show.
TEST_F(Depot, EachSiteKindDrawsItsOwnScreen) {
    struct Case {
        const char* name;
        uint8_t kind;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"mining depot",
         kMiningDepotSite,
         {"MINING DEPOT", "KEEP THE RESOURCES MOVING", "OPEN ESCORT CONTRACTS", "987,654 BURST"},
         {"RESOURCE DEPOT", "REFRESH", "CONNECTING..."}},
        {"training grounds",
         kTrainingGroundsSite,
         {},
         {"MINING DEPOT", "RESOURCE DEPOT", "987,654 BURST", "REFRESH"}},
    };
    for (const Case& c : cases) {
        // Removes the previous case's site, which would otherwise still lie at the same spot as
        // the new one.
        net.zoneLayout.sites.clear();
        dockAt(c.kind);
        draw();
        for (const std::string& text : c.shown)
            EXPECT_TRUE(shows(text)) << c.name;
        for (const std::string& text : c.hidden)
            EXPECT_FALSE(shows(text)) << c.name;
        // The grounds list no text that must appear, so this is what proves their screen was drawn
        // at all and the hidden texts aren't missing from an empty page.
        EXPECT_FALSE(client.textOverlay.queuedTexts().empty()) << c.name;
    }
}

TEST_F(Depot, BadBoardsAreDroppedOrReadWithinTheirFields) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each damages one
        // field of an otherwise valid board.
        void (*spoil)(ForgeJobStatusMessage&);
        bool valid;
    };
    // The limits tested are 3 requests, delivered no higher than requested (101 of the first
    // request's 100), a NUL within the 96 text bytes at offset 202, and resource numbers 0 to 3.
    const Case cases[] = {
        {"the usual board", [](ForgeJobStatusMessage&) {}, true},
        {"four requests", [](ForgeJobStatusMessage& m) { m[41] = 4; }, false},
        {"more delivered than requested",
         [](ForgeJobStatusMessage& m) { putAt(m, 42 + 32, uint32_t{101}); }, false},
        {"a status text without its NUL",
         [](ForgeJobStatusMessage& m) { std::memset(m.data() + 202, 'A', 96); }, false},
        {"a claim of a resource past the four",
         [](ForgeJobStatusMessage& m) {
             // Every field but the last is plausible: 0 of 10 delivered at depot 31. Resource 4
             // alone must make the board invalid.
             putBoardClaim(m, {9, 10, 5, 31, 10, 0, 0, 4});
         },
         false},
    };
    for (const Case& c : cases) {
        ForgeJobStatusMessage m = depotBoard(kSite, 1, kClock, kCommandZoneInstance);
        c.spoil(m);
        EXPECT_EQ(isValidForgeJobStatus(std::span<const uint8_t>(m)), c.valid) << c.name;
    }

    // Whatever reaches the readers stays inside the board's fields.
    dockAt(kResourceDepotSite);
    board = depotBoard(kSite, 0, kClock, kCommandZoneInstance);
    // Written straight into the client through holdBoard, past the validator, so the readers have
    // to hold the limits themselves: a count of 200 reads as 3, and slot 3 gives an empty request
    // with id 0.
    board[41] = 200;
    holdBoard(client, board);
    EXPECT_EQ(depotBoardRequestCount(&client), 3);
    EXPECT_EQ(depotBoardRequest(&client, 3).id, 0u);
    std::memset(board.data() + 202, 'A', 96);
    // Without a NUL the text ends after its 96 bytes instead of running on into what follows.
    EXPECT_EQ(depotBoardText(board), std::string(96, 'A'));
}

// The depot step, offline unless a test goes online.
TEST_F(Depot, AnAnswerIsTheBoardThatEchoesTheRequestInFlight) {
    dockAt(kResourceDepotSite);
    // Far enough from zero that no automatic refresh comes due in the five steps of 0.1 seconds,
    // which would replace the pending id under test.
    client.depotRequestTimer = 15.0f;
    client.depotStatusText = "BEFORE";
    struct Case {
        const char* name;
        uint32_t pending;
        uint32_t echo;  // the board's own sequence at offset 8 is 900 + echo
        const char* text;
        uint32_t pendingAfter;
        const char* statusAfter;
    };
    // Only the echo decides. In the second case the board's own sequence is 900 + 6 = 906, the
    // very id in flight, and the request must still stay open. An empty text closes the request
    // but leaves the status line as it was.
    const Case cases[] = {
        {"an unsolicited board", 7, 0, "IGNORED", 7, "BEFORE"},
        {"the server's sequence equal to the request id", 906, 6, "IGNORED", 906, "BEFORE"},
        {"the echo with an empty text", 7, 7, "", 0, "BEFORE"},
        {"the echo with a text", 8, 8, "CLAIM ACCEPTED", 0, "CLAIM ACCEPTED"},
    };
    uint64_t clock = kClock;
    for (const Case& c : cases) {
        client.depotRequestPending = c.pending;
        // Each board gets a newer clock, so reading that clock back proves this board was taken in
        // and not the one before.
        ForgeJobStatusMessage m = depotBoard(kSite, c.echo, ++clock, kCommandZoneInstance);
        putBoardText(m, c.text);
        net.forgeJobStatus.push_back(m);
        updateForgeJobStatus(&client, 0.1f);
        EXPECT_EQ(depotBoardServerClock(&client), clock) << c.name << ": every board is kept";
        // The age starts at the arrival: it reads 0 after the step, not the step's own 0.1
        // seconds.
        EXPECT_EQ(client.forgeJobStatusAge, 0.0f) << c.name;
        EXPECT_EQ(client.depotRequestPending, c.pendingAfter) << c.name;
        EXPECT_EQ(client.depotStatusText, c.statusAfter) << c.name;
    }
    // It carries a newer clock than any board before, so only its site number can keep it out.
    net.forgeJobStatus.push_back(depotBoard(kSite + 1, 0, kClock + 99, kCommandZoneInstance));
    updateForgeJobStatus(&client, 0.1f);
    EXPECT_EQ(depotBoardServerClock(&client), clock) << "another depot's board is ignored";
}

// The wait must exceed 8 seconds, not just reach it: two steps of 4 leave the request open and
// 0.01 more drops it. At the other two kinds the pending id and the status line stay untouched.
TEST_F(Depot, AnUnansweredRequestIsDroppedAfterEightSecondsAtAResourceDepotOnly) {
    struct Case {
        uint8_t kind;
        uint32_t pendingAfter;
        const char* status;
    };
    const Case cases[] = {
        {kResourceDepotSite, 0, "RESPONSE DELAYED - REFRESH TO CHECK PROGRESS"},
        {kMiningDepotSite, 3, ""},
        {kTrainingGroundsSite, 3, ""},
    };
    for (const Case& c : cases) {
        net.zoneLayout.sites.clear();
        dockAt(c.kind);
        client.hangarStoreInFlight = 1;  // holds the refresh back
        client.depotStatusText.clear();
        client.depotRequestPending = 3;
        client.depotRequestAge = 0;
        // Stays above zero for the 8.01 seconds of the test, so a timer at or below zero
        // afterwards comes from the dropped request and not from running down.
        client.depotRequestTimer = 15.0f;
        updateForgeJobStatus(&client, 4.0f);
        updateForgeJobStatus(&client, 4.0f);
        EXPECT_EQ(client.depotRequestPending, 3u) << int(c.kind) << ": 8 s is still waiting";
        updateForgeJobStatus(&client, 0.01f);
        EXPECT_EQ(client.depotRequestPending, c.pendingAfter) << int(c.kind);
        EXPECT_EQ(client.depotStatusText, c.status) << int(c.kind);
        // Dropping the request makes the refresh due at once. Only the hangar flag set above keeps
        // a new one from being tried in the same step.
        if (c.pendingAfter == 0) {
            EXPECT_LE(client.depotRequestTimer, 0.0f);
        }
    }
}

// A change of site between two steps counts as a new visit, even though the client never undocked:
// the pending id, timer and status line of the old depot must not carry over.
TEST_F(Depot, ANewDepotStartsAFreshVisitAndLeavingEndsIt) {
    dockAt(kResourceDepotSite);
    holdUsualBoard();
    client.hangarStoreInFlight = 1;
    client.depotRequestPending = 5;
    client.depotRequestTimer = 9.0f;
    client.depotStatusText = "OLD DEPOT";
    client.depotPressedService = 2;
    net.zoneLayout.sites.clear();
    dockAt(kResourceDepotSite, kSite + 1);
    client.depotSiteId = kSite;  // the visit still belongs to the first depot
    // The new depot's first board arrives in the very frame of the arrival.
    net.forgeJobStatus.push_back(depotBoard(kSite + 1, 0, kClock + 5, kCommandZoneInstance));
    // The step has to start the new visit before it takes in queued boards. In the other order the
    // new depot's board would be dropped as another site's, or cleared away with the old one.
    updateForgeJobStatus(&client, 0.1f);
    EXPECT_EQ(client.depotSiteId, kSite + 1);
    EXPECT_EQ(client.depotRequestPending, 0u);
    EXPECT_LE(client.depotRequestTimer, 0.0f);
    EXPECT_TRUE(client.depotStatusText.empty());
    ASSERT_TRUE(depotBoardPresent(&client)) << "the new depot's board is kept";
    EXPECT_EQ(depotBoardServerClock(&client), kClock + 5);

    // Undocking resets the visit: site 0 means none, and -1 means no button is held down.
    client.docked = 0;
    updateForgeJobStatus(&client, 0.1f);
    EXPECT_EQ(client.depotSiteId, 0u);
    EXPECT_EQ(client.depotPressedService, -1);
}

// Online: the refresh after each countdown, and the bytes every button sends.
struct OnlineDepot : Depot {
    ServerLink link;
    void SetUp() override {
        Depot::SetUp();
        ASSERT_TRUE(goOnline(link));
        // The window procedure takes no client argument; it finds the client through this global,
        // so the clicks below do nothing useful without it.
        activeClient = &client;
    }
    // Clears the global before the base fixture shuts down, so it never points to a client that is
    // being taken apart or is already gone.
    void TearDown() override {
        activeClient = nullptr;
        Depot::TearDown();
    }
    // Sends a press and a release to the middle of the button through the window procedure, so the
    // test covers the hit test and the input path as well as the sending.
    void click(int code) {
        const UiRect r = stationServiceRect(&client, code);
        const intptr_t at = platform::makePointParam(static_cast<int>(r.x + r.width / 2),
                                                     static_cast<int>(r.y + r.height / 2));
        mainWindowProc(nullptr, platform::WM_LBUTTONDOWN, 0, at);
        mainWindowProc(nullptr, platform::WM_LBUTTONUP, 0, at);
    }
    // A DepotRequest as the server must receive it.
    std::vector<uint8_t> depotRequest(uint32_t sequence, uint8_t mode, uint64_t id,
                                      uint32_t delivered) {
        // 33 bytes: a 12-byte header ending in the sequence, then zone instance, site, one mode
        // byte, an 8-byte id and the delivered count. The mode byte puts the last two at odd
        // offsets, 21 and 29, which is why they are copied bytewise.
        std::vector<uint8_t> m(33);
        std::memcpy(m.data(), "HCAR", 4);
        const uint16_t version = 139, type = 59;
        std::memcpy(m.data() + 4, &version, 2);
        std::memcpy(m.data() + 6, &type, 2);
        std::memcpy(m.data() + 8, &sequence, 4);
        std::memcpy(m.data() + 12, &kCommandZoneInstance, 4);
        std::memcpy(m.data() + 16, &kSite, 4);
        m[20] = mode;
        std::memcpy(m.data() + 21, &id, 8);
        std::memcpy(m.data() + 29, &delivered, 4);
        return m;
    }
};

TEST_F(OnlineDepot, TheBoardIsRefreshedWhenTheCountdownRunsOut) {
    dockAt(kResourceDepotSite);
    // Undoes the site id dockAt filled in, so the next step is an arrival and asks for the board
    // at once.
    client.depotSiteId = 0;
    updateForgeJobStatus(&client, 0.016f);
    const uint32_t first = client.depotRequestPending;
    ASSERT_NE(first, 0u) << client.depotStatusText;
    EXPECT_FLOAT_EQ(client.depotRequestTimer, 15.0f);
    // The answer is queued before the long step, and it must count first: the 14.9 seconds would
    // otherwise pass the 8-second limit of the request they follow.
    net.forgeJobStatus.push_back(depotBoard(kSite, first, kClock, kCommandZoneInstance));
    updateForgeJobStatus(&client, 14.9f);
    EXPECT_EQ(client.depotRequestPending, 0u);
    EXPECT_EQ(link.received(MessageType::DepotRequest, 1).size(), 1u);
    // 14.9 + 0.2 seconds pass the 15 of the countdown, so exactly one more request goes out.
    updateForgeJobStatus(&client, 0.2f);
    EXPECT_NE(client.depotRequestPending, 0u);
    const auto sent = link.received(MessageType::DepotRequest, 2);
    ASSERT_EQ(sent.size(), 2u);
    // A refresh is mode 0 with no id and no delivered count. Its sequence is the id the client
    // keeps as pending, which the server's board later echoes.
    EXPECT_EQ(sent[1], depotRequest(client.depotRequestPending, 0, 0, 0));
}

TEST_F(OnlineDepot, EachDepotButtonSendsItsRequestByteForByte) {
    dockAt(kResourceDepotSite);
    // 12 units of the claimed resource, without which the deliver button would be disabled and its
    // click would send nothing.
    client.resourceAmounts[1] = 12000;
    struct Case {
        const char* name;
        int code;
        bool claim;
        uint8_t mode;
        uint64_t id;
        uint32_t delivered;
    };
    // Modes 1, 2 and 3 claim, deliver and abandon. The delivered count is the one the board shows
    // for the target: 40 from request 501 in the first case, 40 from claim 77 in the next two.
    const Case cases[] = {
        {"claim the first request", 0, false, 1, 501, 40},
        {"deliver to the claim", kServiceDeliver, true, 2, 77, 40},
        {"abandon the claim", kServiceAbandon, true, 3, 77, 40},
        {"refresh", kServiceRefresh, false, 0, 0, 0},
    };
    size_t count = link.received(MessageType::DepotRequest, 0).size();
    for (const Case& c : cases) {
        const BoardClaimSpec claim = claimHere(kClock + 600);
        holdUsualBoard(c.claim ? &claim : nullptr);
        // No answer ever arrives in this test, so the previous case's request is cleared by hand;
        // while it was pending the next button would be disabled.
        client.depotRequestPending = 0;
        click(c.code);
        ASSERT_NE(client.depotRequestPending, 0u) << c.name << ": " << client.depotStatusText;
        EXPECT_EQ(client.depotRequestAge, 0.0f) << c.name;
        // Any depot request restarts the refresh countdown, not just a refresh.
        EXPECT_FLOAT_EQ(client.depotRequestTimer, 15.0f) << c.name;
        const auto sent = link.received(MessageType::DepotRequest, ++count);
        ASSERT_EQ(sent.size(), count) << c.name;
        EXPECT_EQ(sent.back(), depotRequest(client.depotRequestPending, c.mode, c.id, c.delivered))
            << c.name;
    }
    // While one is in flight the buttons are disabled: a click sends nothing.
    click(kServiceRefresh);
    // The count is that of the last case, so one message too many shows up here.
    EXPECT_EQ(link.received(MessageType::DepotRequest, count).size(), count);
}

// These buttons don't use DepotRequest: the grounds send a ZoneAction with the action at byte 20
// and its value at byte 16, and the mining depot sends a ModeRequest.
TEST_F(OnlineDepot, TheMiningDepotAndTheGroundsButtonsSendTheirRequests) {
    net.zoneLayout.sites.clear();
    dockAt(kTrainingGroundsSite);
    const struct {
        int code;
        uint8_t action;
        uint32_t value;
    } grounds[] = {{7, 8, 0}, {8, 9, 0}, {9, 10, 1}};
    size_t count = 0;
    for (const auto& g : grounds) {
        click(g.code);
        const auto sent = link.received(MessageType::ZoneAction, ++count);
        ASSERT_EQ(sent.size(), count) << g.code;
        EXPECT_EQ(sent.back()[20], g.action) << g.code;
        EXPECT_EQ(u32At(sent.back(), 16), g.value) << g.code;
    }

    // The grounds' site has to go before the mining depot is placed at the same spot, so that the
    // click meets the mining depot's buttons.
    net.zoneLayout.sites.clear();
    dockAt(kMiningDepotSite);
    click(kServiceEscortContracts);
    const auto modes = link.received(MessageType::ModeRequest, 1);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0][12], 2) << "the escort lobby";
    // The click itself sets the status line; no step has run and no answer has come in between.
    EXPECT_EQ(client.depotStatusText, "SECURING MAIN SHIP AND OPENING ESCORT CONTRACTS");
}

}  // namespace
}  // namespace halcyra
