/*
 * Checks where a docked ship counts as docked, which station services it is offered, how dock and
 * undock requests run and how clicks on gates and docks become an approach. The results rest on
 * shared client and zone state: the docked flag, the site list, the ship's position, the depot
 * board and the pending ids. Deadlines on the board are judged against a server clock estimated
 * from the last board and its age. An undock is noted as a request, and runUndockStep then keeps
 * it, drops it or carries it out. Online the ship stays docked until the server answers; offline
 * it leaves at once.
 */
#include <gtest/gtest.h>

#include "net/wire/message_framing.h"
#include "sim/commands/player_requests.h"
#include "sim/flight/dock_approach.h"
#include "sim/flight/flight_controls.h"
#include "sim/station_steps/station_services.h"
#include "sim/travel/docking.h"
#include "sim/travel/zone_travel.h"
#include "tests/sim_commands/command_fixture.h"
#include "tests/station_depot/depot_board_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The site kind decides which service buttons are offered: kind 8 has services 0 to 5, kind 14 has
// 6, and kind 15 has 7 to 9.
constexpr uint8_t kResourceDepotSite = 8;
constexpr uint8_t kMiningDepotSite = 14;
constexpr uint8_t kTrainingGroundsSite = 15;
constexpr uint32_t kDepotSiteId = 31;

struct Docking : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        // Button positions derive from the letterboxed client area, so the size must be set before
        // a button is located or clicked.
        client.clientWidth = 1920;
        client.clientHeight = 1080;
    }

    // Docked at a resource depot under the own ship, holding a board of three open requests
    // stamped with the server clock 1000.
    void dockAtDepot(uint8_t kind = kResourceDepotSite) {
        placeSite(kDepotSiteId, kind, 0.0f, 0.0f, 150.0f);
        client.docked = 1;
        // Rebuilt on each call, so a test's own changes to the board must come after dockAtDepot.
        board = depotBoard(kDepotSiteId, 0, 1000, kCommandZoneInstance);
        for (size_t i = 0; i < 3; ++i)
            putBoardRequest(board, i, {601 + i, 900, 500, 0, 0, 0, 0}, kDepotSiteId);
        holdBoard(client, board);
    }
    ForgeJobStatusMessage board{};

    // The centre of a service button in client pixels.
    std::pair<float, float> centreOf(int service) {
        const UiRect r = stationServiceRect(&client, service);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(Docking, WhereADockedShipIsDocked) {
    // Radii are inclusive: 190 from the Nexus is in, 191 is out. For the forge, (1050, 0) is 50
    // away and inside 80, while (1081, 0) is 81 away and outside. With a forge radius of 0 even
    // its centre does not count.
    struct Case {
        const char* name;
        WorldPoint own;
        float forgeRadius;
        bool depotAtShip;
        uint8_t escort;
        uint8_t training;
        bool nexus;
        bool forge;
    };
    // The Nexus stands at the origin with radius 190; the forge at (1000, 0).
    const Case cases[] = {
        {"at the Nexus", {100, 0}, 0, false, 0, 0, true, false},
        {"on the Nexus radius", {190, 0}, 0, false, 0, 0, true, false},
        {"past the Nexus radius", {191, 0}, 0, false, 0, 0, false, false},
        {"Nexus but inside a depot", {100, 0}, 0, true, 0, 0, false, false},
        {"Nexus on an escort mission", {100, 0}, 0, false, 1, 0, false, false},
        {"Nexus in the training arena", {100, 0}, 0, false, 0, 1, false, false},
        {"at the forge", {1050, 0}, 80, false, 0, 0, false, true},
        {"forge radius 0", {1000, 0}, 0, false, 0, 0, false, false},
        {"past the forge radius", {1081, 0}, 80, false, 0, 0, false, false},
        {"forge on an escort mission", {1000, 0}, 80, false, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        // A depot left from an earlier row would hide the Nexus, so the site list starts empty.
        net.zoneLayout.sites.clear();
        // The depot lies exactly on the ship. Being inside it takes precedence over the Nexus,
        // although 100 is well within the Nexus radius.
        if (c.depotAtShip) placeSite(kDepotSiteId, kResourceDepotSite, c.own.x, c.own.y, 60.0f);
        client.nexusDockPoint = {0, 0};
        client.forgeDockPoint = {1000, 0};
        client.forgeDockRadius = c.forgeRadius;
        client.escortMode = c.escort;
        client.trainingArenaActive = c.training;
        client.entities[0].x = c.own.x;
        client.entities[0].y = c.own.y;
        client.docked = 1;
        EXPECT_EQ(isDockedAtNexus(&client), c.nexus) << c.name;
        EXPECT_EQ(isDockedAtForge(&client), c.forge) << c.name;
        EXPECT_EQ(isDockedAtForgeOrNexus(&client), c.nexus || c.forge) << c.name;
        // The same position without the docked flag must be refused, whatever the row expected
        // before.
        client.docked = 0;
        EXPECT_FALSE(isDockedAtForgeOrNexus(&client)) << c.name << ": not docked";
    }
}

TEST_F(Docking, TheServerClockRunsOnFromItsLastBase) {
    EXPECT_EQ(estimatedServerClock(&client), 0u) << "no depot board yet";
    // The estimate is the board's stamp plus the whole seconds of its age: 5 and 2.9 give 7, with
    // the fraction dropped. A double cannot tell neighbouring integers apart at 2^63, so the sum
    // has to be made in integers.
    holdBoard(client, depotBoard(kDepotSiteId, 0, (uint64_t{1} << 63) + 5, 1), 2.9f);
    EXPECT_EQ(estimatedServerClock(&client), (uint64_t{1} << 63) + 7);
    // A negative age counts as 0, so the estimate does not fall behind the board's own stamp.
    client.forgeJobStatusAge = -1.0f;
    EXPECT_EQ(estimatedServerClock(&client), (uint64_t{1} << 63) + 5);
}

TEST_F(Docking, ClaimButtonsNeedAnOpenRequestAndNoClaim) {
    dockAtDepot();
    // Byte 41 is the number of requests. The third entry is still in the image, so button 2 is
    // refused by the count and not by an empty row.
    board[41] = 2;
    // The last number marks the request as reserved. Nothing has been delivered to it, so that
    // mark alone blocks the button.
    putBoardRequest(board, 1, {602, 900, 500, 0, 0, 0, 1}, kDepotSiteId);
    holdBoard(client, board);
    EXPECT_TRUE(isStationServiceAvailable(&client, 0));
    EXPECT_FALSE(isStationServiceAvailable(&client, 1)) << "reserved";
    EXPECT_FALSE(isStationServiceAvailable(&client, 2)) << "past the request count";
    // 500 delivered of the 500 wanted leaves nothing to claim.
    putBoardRequest(board, 0, {601, 900, 500, 500, 0, 0, 0}, kDepotSiteId);
    holdBoard(client, board);
    EXPECT_FALSE(isStationServiceAvailable(&client, 0)) << "filled";
    EXPECT_TRUE(isStationServiceAvailable(&client, 5)) << "refresh stays available";
    // Request 0 is opened again first, so the claim is the one remaining reason for the refusal.
    putBoardRequest(board, 0, {601, 900, 500, 0, 0, 0, 0}, kDepotSiteId);
    putBoardClaim(board, {9, 900, 5000, kDepotSiteId, 500, 0, 0, 0});
    holdBoard(client, board);
    EXPECT_FALSE(isStationServiceAvailable(&client, 0)) << "a claim is active";
}

TEST_F(Docking, DeliverAndAbandonNeedAClaimBeforeItsDeadline) {
    dockAtDepot();
    // These match the open claim: the ship is on layer 2 and carries 1500 of resource 1.
    client.currentZoneKind = 2;
    client.resourceAmounts[1] = 1500;
    struct Case {
        const char* name;
        uint64_t deadline;
        uint8_t layer;
        uint32_t site;
        uint8_t resource;
        bool deliver;
        bool abandon;
    };
    // Abandoning needs just a claim whose deadline is still ahead, so a wrong layer, depot or
    // resource does not matter to it. Delivering needs all of these to fit and some of the
    // resource aboard. With the clock at 1000, a deadline of 1001 is open and one of exactly 1000
    // has passed. A resource number out of range has to count as none aboard.
    const Case cases[] = {
        {"open claim here", 1001, 2, kDepotSiteId, 1, true, true},
        {"deadline equals the clock", 1000, 2, kDepotSiteId, 1, false, false},
        {"another layer", 1001, 3, kDepotSiteId, 1, false, true},
        {"another depot", 1001, 2, kDepotSiteId + 1, 1, false, true},
        {"none of the resource aboard", 1001, 2, kDepotSiteId, 0, false, true},
        {"resource index out of range", 1001, 2, kDepotSiteId, 9, false, true},
    };
    for (const Case& c : cases) {
        putBoardClaim(board, {7, 900, c.deadline, c.site, 500, 0, c.layer, c.resource});
        holdBoard(client, board);
        EXPECT_EQ(isStationServiceAvailable(&client, 3), c.deliver) << c.name;
        EXPECT_EQ(isStationServiceAvailable(&client, 4), c.abandon) << c.name;
    }
}

TEST_F(Docking, PendingAnswersAndUndockedShipsOfferNoServices) {
    struct Case {
        const char* name;
        uint32_t depotPending;
        uint8_t hangarInFlight;
        uint8_t docked;
    };
    // Each row has one obstacle that blocks the whole range of services, including the refresh,
    // which stays available when just the claims are refused.
    const Case cases[] = {
        {"depot answer pending", 3, 0, 1},
        {"ship being stored", 0, 1, 1},
        {"not docked", 0, 0, 0},
    };
    for (const Case& c : cases) {
        dockAtDepot();
        client.depotRequestPending = c.depotPending;
        client.hangarStoreInFlight = c.hangarInFlight;
        client.docked = c.docked;
        for (int s = 0; s < kStationServiceCount; ++s)
            EXPECT_FALSE(isStationServiceAvailable(&client, s)) << c.name << " service " << s;
        // dockAtDepot places a site on each call, so the old one is removed before the next row.
        net.zoneLayout.sites.clear();
    }
}

TEST_F(Docking, ClicksHitTheButtonsOfTheSiteDockedAt) {
    struct Case {
        const char* name;
        uint8_t kind;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"resource depot", kResourceDepotSite, {0, 1, 2, 3, 4, 5}},
        {"mining depot", kMiningDepotSite, {6}},
        {"training grounds", kTrainingGroundsSite, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        net.zoneLayout.sites.clear();
        dockAtDepot(c.kind);
        for (int s = 0; s < kStationServiceCount; ++s) {
            // stationServiceRect gives a place for a service even when the site does not offer it.
            // Clicking there must return -1, because the site kind decides along with the
            // position.
            const auto [x, y] = centreOf(s);
            const bool offered =
                std::find(c.offered.begin(), c.offered.end(), s) != c.offered.end();
            EXPECT_EQ(handleStationServicesClick(&client, x, y), offered ? s : -1)
                << c.name << " service " << s;
        }
    }
    // The last row leaves the ship at the training grounds, so service 7 is still offered. The
    // corner at x + width and y + height counts as a hit.
    const UiRect edge = stationServiceRect(&client, 7);
    EXPECT_EQ(handleStationServicesClick(&client, edge.x + edge.width, edge.y + edge.height), 7)
        << "edges belong to the button";
    client.docked = 0;
    const auto [x, y] = centreOf(7);
    EXPECT_EQ(handleStationServicesClick(&client, x, y), -1);
}

TEST_F(Docking, ServiceButtonsSitWhereTheLetterboxPutsThem) {
    // The expected values are fractions of the letterboxed area, not of the window.
    const UiRect area = letterboxRect(&client);
    const UiRect second = stationServiceRect(&client, 1);
    EXPECT_NEAR(second.x, area.x + 0.37f * area.width, 0.01f);
    EXPECT_NEAR(second.y, area.y + 0.407f * area.height, 0.01f);
    // 42 is not a service number. It gets the column and width of service 6 instead of failing, so
    // a rectangle does not prove that a service exists.
    const UiRect other = stationServiceRect(&client, 42);
    const UiRect escort = stationServiceRect(&client, 6);
    EXPECT_EQ(other.x, escort.x);
    EXPECT_EQ(other.width, escort.width);
}

TEST_F(Docking, UndockWaitsOrIsDroppedByWhatHoldsTheShip) {
    struct Case {
        const char* name;
        void (*set)(GameClient&);
        bool stays;
    };
    // The first four rows have something awaiting an answer, so the undock is kept for a later
    // step. In the others the request is dropped. Neither outcome shows a notice.
    const Case cases[] = {
        {"ship being stored", [](GameClient& g) { g.hangarStoreInFlight = 1; }, true},
        {"ship record awaiting the server", [](GameClient& g) { g.pendingShipRecordAck = 4; },
         true},
        {"market order pending", [](GameClient& g) { g.pendingMarketRequestId = 2; }, true},
        {"depot transfer pending", [](GameClient& g) { g.depotRequestPending = 2; }, true},
        {"not docked", [](GameClient& g) { g.docked = 0; }, false},
        {"own ship dead", [](GameClient& g) { g.entities[0].alive = 0; }, false},
        {"front end up", [](GameClient& g) { g.frontScreen = 1; }, false},
        {"store before signing out", [](GameClient& g) { g.signOutAfterHangarStore = 1; }, false},
        {"no active ship",
         [](GameClient& g) {
             g.pilotStorageReceived = 1;
             g.pilotStorage.activeShipId = 0;
         },
         false},
    };
    for (const Case& c : cases) {
        GameClient& g = client;
        // A row leaves its changed field behind, so the conditions used in the table are put back
        // before the next one.
        dockAtNexus();
        g.entities[0].alive = 1;
        g.frontScreen = 0;
        g.hangarStoreInFlight = 0;
        g.pendingShipRecordAck = 0;
        g.pendingMarketRequestId = 0;
        g.depotRequestPending = 0;
        g.signOutAfterHangarStore = 0;
        g.pilotStorageReceived = 0;
        // Has to follow the resets above, which would undo it.
        c.set(g);
        g.undockRequested = 1;
        g.noticeText.clear();
        runUndockStep(&g);
        EXPECT_EQ(g.undockRequested, c.stays ? 1 : 0) << c.name;
        EXPECT_TRUE(g.noticeText.empty()) << c.name;
        // Checked for kept requests alone, since one of the dropped rows clears the docked flag
        // itself.
        if (c.stays) {
            EXPECT_EQ(g.docked, 1) << c.name;
        }
    }
}

TEST_F(Docking, UndockQueuedDuringAStoreGoesOutOnceTheStoreEnds) {
    dockAtNexus();
    client.hangarStoreInFlight = 1;
    requestUndock(&client);
    EXPECT_EQ(client.undockRequested, 1);
    EXPECT_EQ(client.noticeText, "UNDOCK QUEUED  WAITING FOR SHIP");
    // Ends the store by hand. The next step finds the undock still requested and completes it
    // without another call to requestUndock.
    client.hangarStoreInFlight = 0;
    runUndockStep(&client);
    EXPECT_EQ(client.undockRequested, 0);
    EXPECT_EQ(client.docked, 0);
    EXPECT_EQ(client.noticeText, "UNDOCKED");
}

TEST_F(Docking, OfflineUndockLeavesTheOutpostBySeveralHundredRz) {
    client.tradingOutpostPresent = 1;
    client.tradingOutpostPoint = {200.0f, 100.0f};
    // The ship lies about 14 from the outpost. Undocking discards that offset and puts it at the
    // outpost's x and 470 further along y: 100 + 470 = 570.
    client.entities[0].x = 210.0f;
    client.entities[0].y = 90.0f;
    client.docked = 1;
    requestUndock(&client);
    EXPECT_EQ(client.docked, 0);
    EXPECT_EQ(client.entities[0].x, 200.0f);
    EXPECT_EQ(client.entities[0].y, 570.0f);
    EXPECT_FLOAT_EQ(client.dockAnimationTimer, 0.5f);
    EXPECT_EQ(client.noticeText, "UNDOCKED");

    // Elsewhere the ship undocks where it lies.
    client.tradingOutpostPoint = {2000.0f, 0.0f};
    dockAtNexus();
    client.entities[0].x = 10.0f;
    client.entities[0].y = 0.0f;
    requestUndock(&client);
    EXPECT_EQ(client.docked, 0);
    EXPECT_EQ(client.entities[0].x, 10.0f);
}

TEST_F(Docking, OnlineDockThenStationServicesThenUndock) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    placeSite(kDepotSiteId, kResourceDepotSite, 0.0f, 0.0f, 150.0f);
    requestDock(&client);
    EXPECT_EQ(client.noticeText, "DOCK REQUEST SENT");
    client.docked = 1;  // the server's answer docks the ship
    holdBoard(client, depotBoard(kDepotSiteId, 0, 1000, kCommandZoneInstance, 1));
    const auto [x, y] = centreOf(0);
    EXPECT_EQ(handleStationServicesClick(&client, x, y), 0);
    EXPECT_TRUE(isStationServiceAvailable(&client, 0));
    EXPECT_FALSE(isDockedAtNexus(&client)) << "docked at the depot";

    net.zoneActive = 0;  // the zone drops: the undock waits for it
    requestUndock(&client);
    EXPECT_EQ(client.undockRequested, 1);
    net.zoneActive = 1;
    // The stored undock goes out with the first step after the zone is active again, so the pilot
    // need not repeat it.
    runUndockStep(&client);
    EXPECT_EQ(client.undockRequested, 0);
    EXPECT_EQ(client.noticeText, "UNDOCK REQUEST SENT");
    EXPECT_EQ(client.docked, 1) << "the server's answer undocks the ship";
    EXPECT_FLOAT_EQ(client.dockAnimationTimer, 0.5f);
    // Two messages in total, one dock and one undock, show that the attempt made while the zone
    // was down sent nothing.
    const auto sent = link.received(MessageType::ZoneAction, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][20], 0) << "dock";
    EXPECT_EQ(sent[1][20], 1) << "undock";

    client.docked = 1;
    // An inactive zone keeps the undock waiting, but a failed send drops it with a notice, so the
    // pilot has to ask again.
    net.zoneInstanceId = 0;  // the sender refuses a request without a zone instance
    requestUndock(&client);
    EXPECT_EQ(client.noticeText, "UNDOCK LINK FAILED");
    EXPECT_EQ(client.undockRequested, 0);
}

TEST_F(Docking, AClickNearAGateHeadsIntoIt) {
    ZoneGate gate;
    gate.x = 1000.0f;
    gate.id = 12;
    // Smaller than 90, and the reach for a click is still 90 and not this size.
    gate.size = 40.0f;
    client.gates.push_back(gate);
    struct Case {
        const char* name;
        float x;
        bool picked;
    };
    // With a tolerance t of 5 the limit is 1000 + 90 + 5 = 1095, which still counts, while 1095.5
    // is refused.
    const Case cases[] = {
        {"within 90 + t of a small gate", 1000.0f + 90.0f + 5.0f, true},
        {"past 90 + t", 1000.0f + 90.0f + 5.5f, false},
    };
    for (const Case& c : cases) {
        // Cleared so that a refused click is seen to leave the autopilot at NavAllStop, not at the
        // course of the row before.
        client.autopilot = AutopilotState{};
        EXPECT_EQ(approachGateAtPoint(&client, {c.x, 0.0f}, 5.0f), c.picked) << c.name;
        if (!c.picked) {
            EXPECT_EQ(client.autopilot.mode, NavAllStop) << c.name;
            continue;
        }
        EXPECT_EQ(client.autopilot.mode, NavWaypoint) << c.name;
        EXPECT_EQ(client.autopilot.gateId, 12u) << c.name;
        EXPECT_EQ(client.autopilot.arrivalDistance, 12.0f) << c.name;
        EXPECT_EQ(client.autopilot.targetPoint.x, 1000.0f) << c.name;
        // rfind starting at 0 can match just at the beginning, so this is a prefix test and the
        // text after it is left open. The escaped bytes are the middle dot in UTF-8.
        EXPECT_EQ(client.noticeText.rfind("ENTER FREQUENCY RIFT \xC2\xB7 ", 0), 0u) << c.name;
    }
}

TEST_F(Docking, AClickOnADockableSiteApproachesItsDockWithAnAutomaticStop) {
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t escort;
        bool picked;
    };
    // An escort mission turns the choice around: the convoy checkpoint is a dock during a mission,
    // the Nexus outside one.
    const Case cases[] = {
        {"Nexus", 1, 0, true},
        {"forge", 19, 0, true},
        {"convoy checkpoint outside a mission", 3, 0, false},
        {"convoy checkpoint on a mission", 3, 1, true},
        {"Nexus on a mission", 1, 1, false},
    };
    for (const Case& c : cases) {
        net.zoneLayout.sites.clear();
        placeSite(4, c.kind, 800.0f, 0.0f, 190.0f);
        client.escortMode = c.escort;
        client.autopilot = AutopilotState{};
        // Nonzero so that the check for 0 below shows the approach replacing the pilot's throttle.
        client.autopilot.cruiseThrottle = 0.7f;
        // The click lies exactly at the limit: 800 plus the radius 190 plus the tolerance 5 is
        // 995.
        EXPECT_EQ(approachDockAtPoint(&client, {995.0f, 0.0f}, 5.0f), c.picked) << c.name;
        if (!c.picked) continue;
        EXPECT_EQ(client.autopilot.mode, NavWaypoint) << c.name;
        EXPECT_EQ(client.autopilot.dockingApproach, 1) << c.name;
        // 155.8 is 0.82 of the radius 190, so the arrival point lies inside the dock's circle and
        // not on its edge.
        EXPECT_FLOAT_EQ(client.autopilot.arrivalDistance, 155.8f) << c.name;
        EXPECT_EQ(client.autopilot.cruiseThrottle, 0.0f) << c.name;
        EXPECT_EQ(client.autopilot.zoneInstance, client.zoneInstanceId) << c.name;
    }
    // The last row leaves a Nexus placed and a mission on. With the mission ended the Nexus would
    // be a dock again, so the wreckage field is the one reason for refusing a click at its centre.
    client.escortMode = 0;
    client.inAlienWreckageField = 1;
    EXPECT_FALSE(approachDockAtPoint(&client, {800.0f, 0.0f}, 5.0f))
        << "no docks behind the portal";
}

}  // namespace
}  // namespace halcyra
