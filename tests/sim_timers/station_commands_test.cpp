#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <vector>

#include "net/station_requests.h"
#include "sim/escort_mission.h"
#include "sim/station_commands.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

using ShieldsAndMap = CommandClient;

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
    EXPECT_EQ(u32At(sent[0], kZoneActionValue), 1u);
    EXPECT_EQ(u32At(sent[1], kZoneActionValue), 0u);
}

TEST_F(ShieldsAndMap, ShieldsThatCannotBeAskedForStayAsTheyAre) {
    client.networkStarted = 1;  // online, but the link is down
    client.shieldsArmed = 1;
    toggleShields(&client);
    EXPECT_EQ(client.shieldsArmed, 1);
    EXPECT_EQ(client.noticeText, "");
}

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
        client.pressedChartButton = 4;
        client.thrustHeld = 1;
        openZoneMap(&client);
        EXPECT_EQ(client.zoneChartOpen, c.opens);
        EXPECT_EQ(client.noticeText, c.notice);
        EXPECT_EQ(client.pressedChartButton, c.opens ? -1 : 4);
        EXPECT_EQ(client.thrustHeld, c.opens ? 0 : 1);
    }
}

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
    EXPECT_EQ(link.received(MessageType::BookmarkRequest, 0).size(), 1u) << "closing sends nothing";
}

using ShipSystemsPage = CommandClient;

TEST_F(ShipSystemsPage, SelectingASystemReadsItsFittedItem) {
    // The variant is spread over bits 1, 5 and 6; the grade takes bits 2-4.
    client.shipSystems[2].flags = 0x6E;
    requestDockService(&client, 2);
    const ShipSystemsSelection& s = client.shipSystemsSelection;
    EXPECT_EQ(s.system, 2);
    EXPECT_EQ(s.tier, 3);
    EXPECT_EQ(s.variant, 7);
    EXPECT_EQ(s.browsingReplacements, 0);
}

TEST_F(ShipSystemsPage, GradesWrapByKindOfSystem) {
    struct Case {
        const char* name;
        int32_t system;
        int32_t grade;
        int32_t control;
        int32_t expected;
    };
    const Case cases[] = {
        {"reactor down from 1", 2, 1, 12, 5},    {"reactor up from 5", 2, 5, 17, 1},
        {"propulsion down from 0", 0, 0, 12, 7}, {"hull plating up from 7", 1, 7, 17, 0},
        {"sensor array up", 5, 2, 17, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.shipSystemsSelection = {};
        client.shipSystemsSelection.system = c.system;
        client.shipSystemsSelection.tier = c.grade;
        requestDockService(&client, c.control);
        EXPECT_EQ(client.shipSystemsSelection.tier, c.expected);
    }
}

TEST_F(ShipSystemsPage, NeighbouringPagesFollowTheDisplayOrder) {
    struct Case {
        int32_t from;
        int32_t control;
        int32_t to;
    };
    // Display order: HULL PLATING, PROPULSION, SENSOR ARRAY, REACTOR, CAPACITOR, SHIELD.
    const Case cases[] = {{1, 26, 0}, {0, 26, 5}, {5, 25, 0}, {4, 25, 3}, {4, 26, 4}, {1, 25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " " << c.control);
        client.shipSystemsSelection = {};
        client.shipSystemsSelection.system = c.from;
        requestDockService(&client, c.control);
        EXPECT_EQ(client.shipSystemsSelection.system, c.to);
    }
}

TEST_F(ShipSystemsPage, VariantAndConfirmControls) {
    ShipSystemsSelection& s = client.shipSystemsSelection;
    s.system = 3;
    s.tier = 0;
    requestDockService(&client, 28);
    EXPECT_EQ(s.variant, 2);
    requestDockService(&client, 24);
    EXPECT_EQ(s.browsingReplacements, 1);
    EXPECT_EQ(s.tier, 1) << "clamped into 1-5";
    EXPECT_EQ(s.variant, 0) << "the forge's stocked variant outside any faction zone";
    requestDockService(&client, 11);
    requestDockService(&client, 24);
    EXPECT_EQ(s.browsingReplacements, 0);
    EXPECT_EQ(s.variant, 1) << "unchanged when leaving the confirm view";
    requestDockService(&client, 31);
    EXPECT_EQ(s.variant, 1) << "drive variants belong to PROPULSION";
    s.system = 0;
    requestDockService(&client, 33);
    EXPECT_EQ(s.variant, 3);
    requestDockService(&client, 27);
    EXPECT_EQ(s.browsingDrives, 1);
}

TEST_F(ShipSystemsPage, TheRefitAndPowerPriorityGoToTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    ShipSystemsSelection& s = client.shipSystemsSelection;
    s.system = 2;
    s.variant = 1;
    s.tier = 4;
    requestDockService(&client, 13);
    EXPECT_EQ(client.noticeText, "SYSTEM REFIT REQUESTED \xC2\xB7 REPLACED ITEM RETURNS TO CARGO");
    s.system = 1;
    s.variant = 0;
    s.tier = 2;
    requestDockService(&client, 13);
    EXPECT_EQ(client.noticeText, "HULL PLATING SERVICE REQUESTED");
    requestDockService(&client, 22);
    EXPECT_EQ(client.powerPriority.mode, 2);
    const auto sent = link.received(MessageType::ZoneAction, 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0][kZoneActionCode], kZoneActionSystemRefit);
    EXPECT_EQ(u32At(sent[0], kZoneActionValue), 4u + (2u * 5u + 1u) * 8u);
    EXPECT_EQ(u32At(sent[1], kZoneActionValue), 2u + 5u * 8u);
    EXPECT_EQ(sent[2][kZoneActionCode], kZoneActionPowerPriority);
    EXPECT_EQ(u32At(sent[2], kZoneActionValue), 2u);
}

TEST_F(ShipSystemsPage, ARequestThatCannotBeSentChangesNothing) {
    client.networkStarted = 1;  // the link is down
    client.powerPriority.mode = 0;
    client.shipSystemsSelection.system = 2;
    client.shipSystemsSelection.tier = 3;
    requestDockService(&client, 13);
    requestDockService(&client, 21);
    EXPECT_EQ(client.noticeText, "");
    EXPECT_EQ(client.powerPriority.mode, 0);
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
    std::memcpy(own.data(), &pilot, 4);
    net.escortLobbyMembers = {own};  // the own pilot hosts
    net.escortMissionPresent = 1;
    net.escortMission[16] = 1;  // running, upgrade free
    client.entities[0].alive = 1;
    client.escortLobbyReady = 0;
    struct Case {
        int32_t row;
        std::array<uint8_t, 5> bytes;  // ready, kind, difficulty, ship, upgrade
    };
    const Case cases[] = {
        {1, {0, 1, 1, 255, 255}},   {5, {0, 1, 255, 2, 255}},  {6, {1, 0, 255, 255, 255}},
        {6, {0, 0, 255, 255, 255}}, {10, {0, 2, 255, 255, 2}},
    };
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

TEST_F(ZoneMapCommands, SetHeadingClosesThePopupOfAnotherZone) {
    client.headingPopup.shown = 1;
    client.headingPopup.zoneInstance = 77;
    client.zoneInstanceId = 78;
    handleZoneMapCommand(&client, kZoneMapSetHeading, 0, 0);
    EXPECT_EQ(client.headingPopup.shown, 0);
}

}  // namespace
}  // namespace halcyra
