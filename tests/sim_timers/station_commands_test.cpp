/*
 * Tests for commands a pilot gives from the station and map screens: shields, zone map, escort
 * lobby and the map's own buttons. Offline a command acts on the client alone; online it may also
 * send a request, which the tests read back through a ServerLink. A refused command leaves a
 * notice or nothing at all, and the state around it must stay put. Escort rows are gated by raw
 * bytes of the mission record: 16 holds its state, 80 marks the free upgrade as used and 81 the
 * results as recorded.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <vector>

#include "net/requests/station_requests.h"
#include "sim/commands/station_commands.h"
#include "sim/missions/escort_mission.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

using ShieldsAndMap = CommandClient;

// Byte offsets into a whole received ZoneAction message: a 32-bit value at 16, then the one-byte
// action code at 20.
constexpr size_t kZoneActionValue = 16;
constexpr size_t kZoneActionCode = 20;

TEST_F(ShieldsAndMap, OfflineTheShieldsToggleWithTheirNotices) {
    client.shieldsArmed = 1;
    toggleShields(&client);
    EXPECT_EQ(client.shieldsArmed, 0);
    EXPECT_EQ(client.noticeText, "SHIELDS DISCHARGED");
    toggleShields(&client);
    EXPECT_EQ(client.shieldsArmed, 1);
    EXPECT_EQ(client.shieldsAwaitingClearance, 1) << "arming until the bubble fits";
    EXPECT_EQ(client.noticeText, "SHIELDS ARMING");
}

TEST_F(ShieldsAndMap, OnlineTheShieldsAreAskedOfTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.shieldsArmed = 0;
    toggleShields(&client);
    EXPECT_EQ(client.shieldsArmed, 1);
    EXPECT_EQ(client.noticeText, "SHIELDS ARMING");
    toggleShields(&client);
    const auto sent = link.received(MessageType::ZoneAction, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][kZoneActionCode], kZoneActionShields);
    // The value carries the wanted state, not a toggle: the first call goes from 0 to 1 and sends
    // 1, the second sends 0.
    EXPECT_EQ(u32At(sent[0], kZoneActionValue), 1u);
    EXPECT_EQ(u32At(sent[1], kZoneActionValue), 0u);
}

// When the request cannot be sent, the local state must not run ahead of the server, so neither
// the flag nor the notice changes.
TEST_F(ShieldsAndMap, ShieldsThatCannotBeAskedForStayAsTheyAre) {
    client.networkStarted = 1;  // online, but the link is down
    client.shieldsArmed = 1;
    toggleShields(&client);
    EXPECT_EQ(client.shieldsArmed, 1);
    EXPECT_EQ(client.noticeText, "");
}

// The map needs the client online, a layout present and the client in the world. The uplink
// failure screen blocks it too, but without a notice.
TEST_F(ShieldsAndMap, TheZoneMapOpensOnlyWithAZoneToShow) {
    struct Case {
        const char* name;
        uint8_t online;
        uint8_t layout;
        uint8_t outOfWorld;
        uint8_t uplinkFailure;
        uint8_t opens;
        const char* notice;
    };
    const Case cases[] = {
        {"online with a layout", 1, 1, 0, 0, 1, ""},
        {"offline", 0, 1, 0, 0, 0, "ZONE MAP NOT AVAILABLE"},
        {"no layout", 1, 0, 0, 0, 0, "ZONE MAP NOT AVAILABLE"},
        {"entering the world", 1, 1, 1, 0, 0, "ZONE MAP NOT AVAILABLE"},
        {"uplink failure", 1, 1, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.zoneChartOpen = 0;
        client.noticeText.clear();
        client.networkStarted = c.online;
        net.zoneLayoutPresent = c.layout;
        client.outOfWorld = c.outOfWorld;
        client.uplinkFailureScreen = c.uplinkFailure;
        // Both inputs start out held so that the outcomes differ: opening resets the button to -1
        // and releases the thrust, while a refusal leaves 4 and 1.
        client.pressedChartButton = 4;
        client.thrustHeld = 1;
        openZoneMap(&client);
        EXPECT_EQ(client.zoneChartOpen, c.opens);
        EXPECT_EQ(client.noticeText, c.notice);
        EXPECT_EQ(client.pressedChartButton, c.opens ? -1 : 4);
        EXPECT_EQ(client.thrustHeld, c.opens ? 0 : 1);
    }
}

// An open map closes without regard to the conditions for opening, so a pilot who is offline can
// still leave it and gets no notice.
TEST_F(ShieldsAndMap, TheZoneMapClosesEvenWhenItCouldNotOpenAgain) {
    client.zoneChartOpen = 1;
    client.headingPopup.shown = 1;
    client.bookmarkDialogOpen = 1;
    client.chartTextField.focused = 1;
    openZoneMap(&client);  // offline, no layout
    EXPECT_EQ(client.zoneChartOpen, 0);
    EXPECT_EQ(client.headingPopup.shown, 0);
    EXPECT_EQ(client.bookmarkDialogOpen, 0) << "every toggle closes the bookmark dialog";
    EXPECT_EQ(client.chartTextField.focused, 0);
    EXPECT_EQ(client.noticeText, "");
}

TEST_F(ShieldsAndMap, OpeningTheMapInASurfaceSystemReloadsTheBookmarks) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    placeSite(1, 1, 0, 0, 100);
    openZoneMap(&client);
    ASSERT_EQ(client.zoneChartOpen, 1);
    EXPECT_NE(client.bookmarkSaveStatus.requestId, 0u);
    const auto sent = link.received(MessageType::BookmarkRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][kBookmarkOperationOffset], 0) << "a reload";
    openZoneMap(&client);
    // The link keeps what it has received, so the total is still the one reload sent on opening.
    EXPECT_EQ(link.received(MessageType::BookmarkRequest, 0).size(), 1u) << "closing sends nothing";
}

using EscortLobby = CommandClient;

TEST_F(EscortLobby, RowsSetTheLobbyAndThePanels) {
    // A lobby record for the ready row, then a running mission whose upgrade is not taken.
    net.escortLobbyPresent = 1;
    net.escortMissionPresent = 1;
    net.escortMission[16] = 1;
    client.escortLobbyReady = 0;
    applyEscortLobbyChoice(&client, 6);
    EXPECT_EQ(client.escortLobbyReady, 1);
    applyEscortLobbyChoice(&client, 12);
    EXPECT_EQ(client.missionUpgradeOpen, 1);
    applyEscortLobbyChoice(&client, 9);
    EXPECT_EQ(client.missionUpgradeOpen, 0);
    applyEscortLobbyChoice(&client, 7);
    EXPECT_EQ(client.frontEndState, 3);
    client.returnRequested = 1;
    applyEscortLobbyChoice(&client, 11);
    EXPECT_EQ(client.returnRequested, 1) << "no results yet: the return is not offered";
    net.escortMission[81] = 1;
    client.returnRequested = 0;
    applyEscortLobbyChoice(&client, 11);
    EXPECT_EQ(client.returnRequested, 0) << "offline the request is not sent";
}

// The first call sets returnRequested, and that flag disables row 11, so the second call sends
// nothing and the server sees one ModeRequest.
TEST_F(EscortLobby, TheReturnAfterTheRunIsAskedForOnce) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    net.escortMissionPresent = 1;
    net.escortMission[16] = 2;  // delivered
    net.escortMission[81] = 1;  // the results are recorded
    applyEscortLobbyChoice(&client, 11);
    EXPECT_EQ(client.returnRequested, 1);
    EXPECT_FALSE(isEscortElementEnabled(&client, 11)) << "RETURNING... is not a button";
    applyEscortLobbyChoice(&client, 11);
    EXPECT_EQ(link.received(MessageType::ModeRequest, 1).size(), 1u);
}

TEST_F(EscortLobby, EachRowSendsItsOwnUpdate) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    net.escortLobbyPresent = 1;
    EscortLobbyMember own{};
    const uint32_t pilot = net.ownPilotId;
    // The member record is raw bytes with the pilot id in the first four.
    std::memcpy(own.data(), &pilot, 4);
    net.escortLobbyMembers = {own};  // the own pilot hosts
    net.escortMissionPresent = 1;
    net.escortMission[16] = 1;  // running, upgrade free
    client.entities[0].alive = 1;
    client.escortLobbyReady = 0;
    // Each message has 12 bytes ahead of these five, 17 in all. 255 fills the fields a row does
    // not set: row 5 sends kind 1 and ship 2 and leaves difficulty and upgrade at 255.
    struct Case {
        int32_t row;
        std::array<uint8_t, 5> bytes;  // ready, kind, difficulty, ship, upgrade
    };
    const Case cases[] = {
        {1, {0, 1, 1, 255, 255}},   {5, {0, 1, 255, 2, 255}},  {6, {1, 0, 255, 255, 255}},
        {6, {0, 0, 255, 255, 255}}, {10, {0, 2, 255, 255, 2}},
    };
    // The order of the rows counts: row 6 appears twice and flips the ready flag, so its first
    // message carries 1 and its second 0.
    for (const Case& c : cases)
        applyEscortLobbyChoice(&client, c.row);
    const auto sent = link.received(MessageType::EscortLobbyUpdate, std::size(cases));
    ASSERT_EQ(sent.size(), std::size(cases));
    for (size_t i = 0; i < sent.size(); ++i) {
        ASSERT_EQ(sent[i].size(), 17u);
        EXPECT_EQ(std::vector<uint8_t>(sent[i].begin() + 12, sent[i].end()),
                  std::vector<uint8_t>(cases[i].bytes.begin(), cases[i].bytes.end()))
            << "row " << cases[i].row;
    }
    EXPECT_EQ(client.escortLobbyReady, 0) << "ready, then stood down";

    applyEscortLobbyChoice(&client, 7);
    const auto modes = link.received(MessageType::ModeRequest, 1);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0][12], 0) << "leave the escort lobby";
    EXPECT_EQ(client.frontEndState, 3);
}

// Each half takes away one condition: the upgrade row needs byte 80 to be zero even while the
// mission runs, and the ready row needs a lobby record.
TEST_F(EscortLobby, RowsTheRulesDoNotOfferChangeNothing) {
    net.escortLobbyPresent = 1;
    net.escortMissionPresent = 1;
    net.escortMission[16] = 1;
    net.escortMission[80] = 1;  // the free upgrade is used
    applyEscortLobbyChoice(&client, 12);
    EXPECT_EQ(client.missionUpgradeOpen, 0);
    net.escortLobbyPresent = 0;
    applyEscortLobbyChoice(&client, 6);
    EXPECT_EQ(client.escortLobbyReady, 0) << "no lobby record";
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

using namespace halcyra::testing;

using ZoneMapCommands = CommandClient;

// Command 0 closes the map and releases the thrust, even offline. Command 1 runs twice with the
// same arguments and takes effect only once the client is online in a surface system.
TEST_F(ZoneMapCommands, CloseAndClearFollowTheirGates) {
    client.zoneChartOpen = 1;
    client.thrustHeld = 1;
    handleZoneMapCommand(&client, 0, 0, 0);
    EXPECT_EQ(client.zoneChartOpen, 0);
    EXPECT_EQ(client.thrustHeld, 0);

    handleZoneMapCommand(&client, 1, 0, 0);
    EXPECT_EQ(client.noticeText, "") << "outside a surface system";
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    placeSite(1, 1, 0, 0, 100);
    handleZoneMapCommand(&client, 1, 0, 0);
    EXPECT_EQ(client.noticeText, "WAYPOINT CLEARED");
}

// The popup belongs to one zone instance. It holds 77 while the client is in 78, so the command
// must close it.
TEST_F(ZoneMapCommands, SetHeadingClosesThePopupOfAnotherZone) {
    client.headingPopup.shown = 1;
    client.headingPopup.zoneInstance = 77;
    client.zoneInstanceId = 78;
    handleZoneMapCommand(&client, kZoneMapSetHeading, 0, 0);
    EXPECT_EQ(client.headingPopup.shown, 0);
}

}  // namespace
}  // namespace halcyra
