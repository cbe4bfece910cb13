/*
 * Drives requestDock and requestUndock on the fixture's client and checks the fields, notices and
 * messages each call leaves behind. Offline a dock at the Nexus takes effect inside the call;
 * online the same call sends a ZoneAction and leaves the ship undocked, while the casino opens in
 * the call that sends its StationRequest. An attempt that finds a site starts dockCooldown at half
 * a second, even when it fails, and a new request does nothing while it runs, so tests that dock
 * again clear it by hand. Undocking is held back by pending depot or market requests and queued
 * when the ship is not ready.
 */
#include <gtest/gtest.h>

#include "sim/commands/player_requests.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The casino tests hand this to placeSite and set no nexusDockPoint. The fixture starts with no
// dockable site in reach, so the casino is what the request finds.
constexpr uint8_t kCasinoSite = 18;

using DockRequests = CommandClient;

TEST_F(DockRequests, OfflineTheShipDocksAtOnceWithTheStationScreensReset) {
    struct Case {
        const char* name;
        uint8_t escort;
        const char* notice;
    };
    const Case cases[] = {
        {"nexus", 0, "NEXUS DOCKED"},
        {"escort checkpoint", 1, "CONVOY CHECKPOINT DOCKED"},
    };
    for (const Case& c : cases) {
        client.docked = 0;
        client.escortMode = c.escort;
        client.nexusDockPoint = {100.0f, 0.0f};
        // The start values differ from the expected 0, -1 and 0, so the checks below show that
        // requestDock wrote them.
        client.stationPage = 5;
        client.itemMenuState = 6;
        client.phaseCloakLevel = 1.0f;
        // The case before left 0.5 here, which would turn this request into a no-op.
        client.dockCooldown = 0;
        requestDock(&client);
        EXPECT_EQ(client.docked, 1) << c.name;
        EXPECT_EQ(client.stationPage, 0) << c.name;
        EXPECT_EQ(client.itemMenuState, -1) << c.name;
        EXPECT_EQ(client.phaseCloakLevel, 0.0f) << c.name << ": docking ends the cloak";
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        EXPECT_FLOAT_EQ(client.dockCooldown, 0.5f) << c.name;
    }
}

TEST_F(DockRequests, ASecondRequestWithinHalfASecondDoesNothing) {
    client.nexusDockPoint = {100.0f, 0.0f};
    requestDock(&client);
    ASSERT_EQ(client.docked, 1);
    // Undone by hand, so that docked staying 0 after the next call proves the refusal and not just
    // an unchanged field.
    client.docked = 0;
    client.noticeText.clear();
    requestDock(&client);
    EXPECT_EQ(client.docked, 0);
    EXPECT_TRUE(client.noticeText.empty());
    client.dockCooldown = 0;  // the frame has counted it down
    requestDock(&client);
    EXPECT_EQ(client.docked, 1);
}

TEST_F(DockRequests, NothingHappensAwayFromEveryDockableSite) {
    // No site is placed. The cooldown staying at 0 means a miss costs no wait.
    requestDock(&client);
    EXPECT_EQ(client.docked, 0);
    EXPECT_EQ(client.dockCooldown, 0.0f);
}

TEST_F(DockRequests, OnlineTheDockIsAskedOfTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.nexusDockPoint = {100.0f, 0.0f};
    requestDock(&client);
    EXPECT_EQ(client.docked, 0) << "the server's answer docks the ship";
    EXPECT_EQ(client.noticeText, "DOCK REQUEST SENT");
    EXPECT_FLOAT_EQ(client.dockCooldown, 0.5f);
    const auto sent = link.received(MessageType::ZoneAction, 1);
    ASSERT_EQ(sent.size(), 1u);
    // A ZoneAction carries the zone instance at byte 12, a 32-bit value at 16 and a one-byte code
    // at 20.
    EXPECT_EQ(u32At(sent[0], 12), kCommandZoneInstance);
    EXPECT_EQ(u32At(sent[0], 16), 0u) << "value";
    EXPECT_EQ(sent[0][20], 0) << "code 0 docks";
}

TEST_F(DockRequests, ARefusedDockSaysTheLinkFailedAndWaitsTheCooldown) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    net.zoneInstanceId = 0;  // the sender refuses a request without a zone instance
    client.nexusDockPoint = {100.0f, 0.0f};
    client.phaseCloakLevel = 1.0f;
    requestDock(&client);
    EXPECT_EQ(client.noticeText, "DOCKING LINK FAILED");
    EXPECT_FLOAT_EQ(client.dockCooldown, 0.5f);
    EXPECT_EQ(client.phaseCloakLevel, 1.0f) << "nothing docked";
}

TEST_F(DockRequests, TheCasinoNeedsOnlinePlay) {
    placeSite(9, kCasinoSite, 50.0f, 0.0f, 200.0f);
    requestDock(&client);
    EXPECT_EQ(client.inCasino, 0);
    EXPECT_EQ(client.noticeText, "VEZE'V ORODEV REQUIRES ONLINE PLAY");
    EXPECT_FLOAT_EQ(client.dockCooldown, 0.5f);
}

TEST_F(DockRequests, OnlineTheCasinoOpensWhenTheServerTakesTheRequest) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    placeSite(9, kCasinoSite, 50.0f, 0.0f, 200.0f);
    // Entity 0 is the own ship. It starts moving so that the zeros below show that entering the
    // casino stops it.
    client.entities[0].vx = 30.0f;
    client.entities[0].vy = -4.0f;
    requestDock(&client);
    EXPECT_EQ(client.inCasino, 1);
    EXPECT_EQ(client.entities[0].vx, 0.0f);
    EXPECT_EQ(client.entities[0].vy, 0.0f);
    const auto sent = link.received(MessageType::StationRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][12], 0) << "code 0 enters the casino";
    EXPECT_EQ(u32At(sent[0], 16), 1u) << "amount 1";
}

TEST_F(DockRequests, UndockWaitsForAnswersThatHoldTheShip) {
    struct Case {
        const char* name;
        uint32_t depotPending;
        uint32_t marketPending;
        uint8_t exitAfterStore;
        const char* depotText;
        const char* marketText;
    };
    // A nonzero pending id holds the ship and writes the reason into its own status text, so the
    // case with both ids fills two texts. With exitAfterHangarStore set the undock is still not
    // queued, but the depot text stays empty.
    const Case cases[] = {
        {"depot answer", 5, 0, 0, "WAIT FOR THE DEPOT RESPONSE", ""},
        {"trade", 0, 6, 0, "", "WAIT FOR THE CURRENT TRADE"},
        {"both", 5, 6, 0, "WAIT FOR THE DEPOT RESPONSE", "WAIT FOR THE CURRENT TRADE"},
        {"store before exit", 5, 0, 1, "", ""},
    };
    for (const Case& c : cases) {
        GameClient& g = client;
        g.docked = 1;
        g.undockRequested = 0;
        g.depotStatusText.clear();
        g.marketStatusText.clear();
        // Focused before each call to show that the request takes the focus off the field even
        // when the undock is held back.
        g.squadNumberField.focused = 1;
        g.depotRequestPending = c.depotPending;
        g.pendingMarketRequestId = c.marketPending;
        g.exitAfterHangarStore = c.exitAfterStore;
        requestUndock(&g);
        EXPECT_EQ(g.undockRequested, 0) << c.name;
        EXPECT_EQ(g.depotStatusText, c.depotText) << c.name;
        EXPECT_EQ(g.marketStatusText, c.marketText) << c.name;
        EXPECT_EQ(g.squadNumberField.focused, 0) << c.name;
    }
}

TEST_F(DockRequests, UndockIsQueuedWhileTheShipIsNotReady) {
    client.docked = 1;
    client.pendingShipRecordAck = 3;  // the restored ship still awaits the server's word
    // Pending answers leave undockRequested at 0; an unready ship instead lets the request stand,
    // with the flag set and a notice that it waits.
    requestUndock(&client);
    EXPECT_EQ(client.undockRequested, 1);
    EXPECT_EQ(client.noticeText, "UNDOCK QUEUED  WAITING FOR SHIP");
}

}  // namespace
}  // namespace halcyra
