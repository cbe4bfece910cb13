// The zone chart's commands in a surface system and outside one, and the waypoint taken from a
// location shared on a chat line.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "net/wire/message_framing.h"
#include "sim/commands/station_commands.h"
#include "sim/events/zone_event_chat.h"
#include "sim/flight/navigation_commands.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/sim_travel/travel_fixture.h"

namespace halcyra::testing {
namespace {

// Byte offsets in a navigation command: the target id, then the option byte, with the x of a free
// point right after it at 22.
constexpr size_t kNavigationTarget = 16;
constexpr size_t kNavigationOption = 21;
// Byte offsets in a bookmark request. The operations seen in these tests are 0 to reload, 1 to
// save and 2 to delete.
constexpr size_t kBookmarkOperation = 12;
constexpr size_t kBookmarkSlot = 13;

// Online in a surface system of 2600 x 2600 Rz on a 1920 x 1080 client, a waypoint set.
struct ZoneMap : TravelClient {
    ServerLink link;
    // Leaves the client ready for a Phase Jump: the capacitor is full and the waypoint, at 6,000
    // Rz, is beyond the 5,000 a jump needs. Tests that expect a refusal have to spoil one of these
    // first.
    void SetUp() override {
        TravelClient::SetUp();
        ASSERT_TRUE(goOnline(link));
        placeSite(1, 1, -30000.0f, -30000.0f, 500.0f);
        net.zoneLayout.halfWidth = 2600.0f;
        net.zoneLayout.halfHeight = 2600.0f;
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        client.shipMaxima.maxCapacitor = 200.0f;
        client.entities[0].capacitor = 200.0f;
        client.waypointSet = 1;
        client.waypointId = 0;
        client.waypointZoneInstance = kCommandZoneInstance;
        client.waypointPosition = {6000.0f, 0.0f};
        client.waypointName = "FAR POINT";
        client.zoneChartOpen = 1;
    }
    void leaveSurfaceSystem() { net.zoneLayout.zoneClass = 1; }
};

// Commands 2 and 3 turn the page. With a single page both must end on page 0, even from a page
// number that no longer exists. The surface system comes first in the loop because leaving it is
// not undone.
TEST_F(ZoneMap, ThePagerWrapsEverywhere) {
    for (bool surface : {true, false}) {
        if (!surface) leaveSurfaceSystem();
        client.zoneListPage = 5;  // beyond the single page of an empty list
        handleZoneMapCommand(&client, 3, 0, 0);
        EXPECT_EQ(client.zoneListPage, 0) << surface;
        handleZoneMapCommand(&client, 2, 0, 0);
        EXPECT_EQ(client.zoneListPage, 0) << surface;
    }
}

// Deleting acts on the selected slot and drops the waypoint, which would otherwise keep the id of
// a bookmark that is gone.
TEST_F(ZoneMap, BookmarkCommandsAskTheServer) {
    client.selectedBookmarkSlot = 6;
    client.waypointId = 6 - 16777216;
    handleZoneMapCommand(&client, 5, 0, 0);
    EXPECT_EQ(client.waypointSet, 0) << "delete clears the waypoint";
    const auto deleted = link.received(MessageType::BookmarkRequest, 1);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0][kBookmarkOperation], 2);
    EXPECT_EQ(deleted[0][kBookmarkSlot], 6);

    // The status of the delete is wiped, so the reload starts with no earlier request on record.
    client.bookmarkSaveStatus = {};
    handleZoneMapCommand(&client, 7, 0, 0);
    // The list includes the earlier delete, so the reload is the second entry.
    const auto reloaded = link.received(MessageType::BookmarkRequest, 2);
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_EQ(reloaded[1][kBookmarkOperation], 0);
}

// A refused name leaves the dialog open for the pilot to correct. Cancelling closes it and also
// takes the focus from the text field, so that typing no longer goes into a hidden field.
TEST_F(ZoneMap, TheBookmarkDialogSavesAndCancels) {
    client.bookmarkDialogOpen = 1;
    client.chartTextField.focused = 1;
    client.bookmarkEditorSlot = 3;
    client.bookmarkNameText = "   ";
    handleZoneMapCommand(&client, kZoneMapSaveBookmark, 0, 0);
    EXPECT_EQ(client.bookmarkNameEmpty, 1) << "a blank name is refused";
    EXPECT_EQ(client.bookmarkDialogOpen, 1);
    handleZoneMapCommand(&client, kZoneMapCancelBookmark, 0, 0);
    EXPECT_EQ(client.bookmarkDialogOpen, 0);
    EXPECT_EQ(client.chartTextField.focused, 0);
}

TEST_F(ZoneMap, ApproachSetsTheCourseAndClosesTheChart) {
    handleZoneMapCommand(&client, 6, 0, 0);
    EXPECT_EQ(client.autopilot.mode, NavWaypoint);
    EXPECT_EQ(client.autopilot.targetPoint.x, 6000.0f);
    EXPECT_EQ(client.zoneChartOpen, 0);
}

// A refused jump leaves the chart open and no request pending. Once allowed, the command closes
// the chart and raises the pending flag that phaseJumpStep later clears or times out.
TEST_F(ZoneMap, PhaseJumpIsRequestedOnlyWhenItMayStart) {
    client.entities[0].capacitor = 10.0f;  // far below the 75 % a jump needs
    handleZoneMapCommand(&client, 8, 0, 0);
    EXPECT_EQ(client.zoneChartOpen, 1);
    EXPECT_EQ(client.serverNavigationActive, 0);

    client.entities[0].capacitor = 200.0f;
    handleZoneMapCommand(&client, 8, 0, 0);
    EXPECT_EQ(client.zoneChartOpen, 0);
    EXPECT_EQ(client.serverNavigationActive, 1);
    EXPECT_EQ(client.noticeText, "PHASE JUMP \xC2\xB7 CALIBRATION REQUESTED");
    // One message in total also shows that the refused attempt sent nothing.
    const auto sent = link.received(MessageType::NavigationCommand, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The waypoint's id is 0, so there is no target to name and the request carries the point
    // itself.
    EXPECT_EQ(u32At(sent[0], kNavigationTarget), 0u);
    EXPECT_EQ(sent[0][kNavigationOption], 1) << "a free point";
    EXPECT_FLOAT_EQ(f32At(sent[0], kNavigationOption + 1), 6000.0f);
}

// The map spans -2600 to 2600, so three quarters across is (0.75 - 0.5) * 5200 = 1300 Rz, and half
// way down is 0. The point gets id 0, which belongs to no site or bookmark.
TEST_F(ZoneMap, AMapPointBecomesACustomWaypoint) {
    const ChartMapRect m = zoneChartMapRect(&client);
    EXPECT_NEAR(m.x, 404.27f, 0.01f);
    EXPECT_NEAR(m.w, 642.99f, 0.01f);
    handleZoneMapCommand(&client, kZoneMapCustomPoint, m.x + 0.75f * m.w, m.y + 0.5f * m.h);
    EXPECT_EQ(client.waypointName, "CUSTOM WAYPOINT");
    EXPECT_NEAR(client.waypointPosition.x, 1300.0f, 0.5f);
    EXPECT_NEAR(client.waypointPosition.y, 0.0f, 0.5f);
    EXPECT_EQ(client.waypointId, 0);

    client.waypointName = "KEPT";
    // One pixel left of the map is ignored and not pulled onto its edge, so a click that misses
    // keeps the old waypoint.
    handleZoneMapCommand(&client, kZoneMapCustomPoint, m.x - 1.0f, m.y);
    EXPECT_EQ(client.waypointName, "KEPT") << "a point beside the map";
}

// Commands 2 and 3 are left out of the list because paging works in any zone. The dialog is opened
// by hand to show that even the cancel command has no effect here.
TEST_F(ZoneMap, CommandsThatNeedASurfaceSystemDoNothingElsewhere) {
    leaveSurfaceSystem();
    const ChartMapRect m = zoneChartMapRect(&client);
    client.bookmarkDialogOpen = 1;
    for (int32_t id : {1, 4, 5, 6, 7, 8, 9, kZoneMapCustomPoint, kZoneMapCancelBookmark, 100}) {
        // The point lies inside the map, so the zone and not the position is what makes the custom
        // point fail.
        handleZoneMapCommand(&client, id, m.x + 1.0f, m.y + 1.0f);
        EXPECT_EQ(client.waypointSet, 1) << id;
        EXPECT_EQ(client.waypointName, "FAR POINT") << id;
        EXPECT_EQ(client.zoneChartOpen, 1) << id;
        EXPECT_EQ(client.bookmarkDialogOpen, 1) << id;
    }
    EXPECT_TRUE(link.received(MessageType::BookmarkRequest, 0).empty());
    EXPECT_TRUE(link.received(MessageType::NavigationCommand, 0).empty());
}

// The list holds far fewer than 41 entries; an index past its end must change nothing.
TEST_F(ZoneMap, ALocationEntryBeyondTheListIsIgnored) {
    handleZoneMapCommand(&client, kZoneMapLocationBase + 40, 0, 0);
    EXPECT_EQ(client.waypointName, "FAR POINT");
}

// Distance is measured around the zone. Cells are 256 Rz wide, so column 748 has its centre at x
// 95616, 334 Rz from the ship, while column 0 is 50 + 128 = 178 Rz away across the edge at 96000.
// Without the wrap, column 748 would win.
TEST_F(ZoneMap, FindUnchartedMakesTheNearestPatchTheWaypointAcrossTheSeam) {
    chartMaskAllBut(net.zoneChartMask, false, {{748, 211}, {0, 211}});
    client.entities[0].x = 95950.0f;
    client.entities[0].y = 144.0f;  // the centre line of mask row 211
    handleZoneMapCommand(&client, 9, 0, 0);
    EXPECT_EQ(client.waypointName, "UNCHARTED PATCH");
    EXPECT_FLOAT_EQ(client.waypointPosition.x, -95872.0f) << "cell 0, 178 Rz across the seam";
    EXPECT_FLOAT_EQ(client.waypointPosition.y, 144.0f);
    EXPECT_EQ(client.waypointId, 0);

    // With no cell left uncharted the search finds nothing, and the present waypoint must stay.
    chartMaskAllBut(net.zoneChartMask, false, {});
    client.waypointName = "KEPT";
    handleZoneMapCommand(&client, 9, 0, 0);
    EXPECT_EQ(client.waypointName, "KEPT") << "nothing left to chart";
}

// An entry's number is its place in the list as it stands now. The site is entry 1 at first; once
// a bookmark exists, entry 0 is that bookmark, since bookmarks come ahead of sites.
TEST_F(ZoneMap, ALocationEntryBecomesTheWaypoint) {
    placeSite(2, 14, 100.0f, 200.0f, 50.0f);
    handleZoneMapCommand(&client, kZoneMapLocationBase + 1, 0, 0);
    EXPECT_EQ(client.waypointName, "MINING DEPOT");
    EXPECT_EQ(client.waypointPosition.x, 100.0f);
    EXPECT_EQ(client.waypointPosition.y, 200.0f);
    EXPECT_EQ(client.waypointId, 2);
    EXPECT_EQ(client.selectedBookmarkSlot, -1);

    auto& m = net.pilotBookmarks;
    // One record is written by hand from byte 14: the slot first, x 6 bytes in, y at 10 and the
    // name at 14.
    m[13] = 1;
    m[14] = 5;  // slot 5 of zone 0 at (-40, 60)
    putF32(m, 20, -40.0f);
    putF32(m, 24, 60.0f);
    std::memcpy(m.data() + 28, "DEPOT WEST", 10);
    net.pilotBookmarksPresent = 1;
    handleZoneMapCommand(&client, kZoneMapLocationBase, 0, 0);
    EXPECT_EQ(client.waypointName, "DEPOT WEST");
    EXPECT_EQ(client.waypointPosition.x, -40.0f);
    // Taking a bookmark from the list gives the waypoint the bookmark's own id, from which slot 5
    // is selected.
    EXPECT_EQ(client.waypointId, 5 - 16777216);
    EXPECT_EQ(client.selectedBookmarkSlot, 5);
}

// A chat line with a location: valid, instance-bound to `instance`, at (x, y), named `name`.
ChatLine sharedLocationLine(uint32_t id, uint32_t instance, std::string_view name) {
    ChatLine line;
    line.id = id;
    // The bytes follow the shared location's layout: two flags, the instance at 7, x at 11, y at
    // 15 and the name from 19. The name is copied without a closing zero.
    SharedLocation& l = line.location;
    l[0] = 1;
    l[1] = 1;
    putU32(l, 7, instance);
    putF32(l, 11, 1234.0f);
    putF32(l, 15, -250.0f);
    for (size_t i = 0; i < name.size(); ++i)
        l[19 + i] = static_cast<uint8_t>(name[i]);
    return line;
}

TEST_F(ZoneMap, ASharedLocationOfThisInstanceBecomesTheWaypoint) {
    client.chatLog = {sharedLocationLine(7, kCommandZoneInstance + 1, "ELSEWHERE"),
                      sharedLocationLine(8, kCommandZoneInstance, "RENDEZVOUS"), ChatLine{}};
    client.chatLog[2].id = 9;  // no location

    // None of these may touch the waypoint: 0 is no selection, 7 belongs to another instance, 9
    // has no location and 12 is not in the log.
    for (uint32_t selected : {0u, 7u, 9u, 12u}) {
        client.selectedChatLineId = selected;
        setWaypointToSelectedLocation(&client);
        EXPECT_EQ(client.waypointName, "FAR POINT") << selected;
    }
    client.selectedChatLineId = 8;
    // A slot is selected beforehand so that the -1 below shows it being cleared; a shared point is
    // nobody's bookmark here.
    client.selectedBookmarkSlot = 4;
    setWaypointToSelectedLocation(&client);
    EXPECT_EQ(client.waypointName, "RENDEZVOUS");
    EXPECT_EQ(client.waypointPosition.x, 1234.0f);
    EXPECT_EQ(client.waypointPosition.y, -250.0f);
    EXPECT_EQ(client.waypointId, 0);
    EXPECT_EQ(client.selectedBookmarkSlot, -1);
    EXPECT_FLOAT_EQ(client.waypointFlashTimer, 0.3f);
    EXPECT_EQ(client.noticeText, "WAYPOINT SET \xC2\xB7 RENDEZVOUS");
    // Taking the location uses up the selection, so the chat line does not stay marked.
    EXPECT_EQ(client.selectedChatLineId, 0u);
}

}  // namespace
}  // namespace halcyra::testing
