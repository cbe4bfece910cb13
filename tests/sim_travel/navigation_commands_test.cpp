/*
 * Checks the pilot's navigation commands: how a heading is shown, which typed ranges are taken,
 * how a waypoint is tied to a bookmark slot, what course an approach sets, and what holds
 * navigation off. Two table tests call plain functions; the others drive a client and read the
 * outcome from its fields, its notice text and the requests the fake server received. The waypoint
 * is the shared state: courses and bookmark dialogs work from it, so the tests set it first. Main
 * display and companion keep separate dialogs and drafts but change the same waypoint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "shell/companion/companion_chart.h"
#include "sim/flight/navigation_commands.h"
#include "sim/simulation.h"
#include "tests/sim_travel/travel_fixture.h"

namespace halcyra::testing {
namespace {

// A flight angle of 0 points along +x and reads as 090, so the heading is the angle in degrees
// plus 90, wrapped into 0 to 359: pi gives 180 + 90 = 270. The wrap has to hold after rounding
// too, or 359.8 would be shown as 360. The text is padded to three digits and ends in a UTF-8
// degree sign.
TEST(HeadingText, CompassDegreesFromTheFlightAngle) {
    struct Case {
        float angle;
        int32_t degrees;
        const char* text;
    };
    const float pi = static_cast<float>(M_PI);
    const Case cases[] = {
        {-pi / 2, 0, "000\xC2\xB0"},
        {0.0f, 90, "090\xC2\xB0"},
        {pi, 270, "270\xC2\xB0"},
        {-pi / 2 - 0.2f * pi / 180, 0, "000\xC2\xB0"},  // 359.8 rounds to 360
        {-pi / 2 + 7 * pi / 180, 7, "007\xC2\xB0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headingDegrees(c.angle), c.degrees) << c.angle;
        EXPECT_EQ(formatHeadingDegrees(c.angle), c.text) << c.angle;
    }
}

// A bookmark id is its slot minus 16777216, so -16777211 is slot 5 and -16777185 is slot 31. The
// ids just outside that range, which would give slots 32 and -1, answer -1 as does any ordinary
// location id.
TEST(BookmarkIds, SlotsComeOnlyFromTheThirtyTwoBookmarkIds) {
    struct Case {
        int64_t id;
        int32_t slot;
    };
    const Case cases[] = {
        {-16777216, 0},
        {-16777211, 5},
        {-16777185, 31},
        {-16777184, -1},
        {-16777217, -1},
        {0, -1},
        {42, -1},
        {std::numeric_limits<int32_t>::max(), -1},  // would wrap in 32 bits
        {std::numeric_limits<int32_t>::min(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bookmarkSlotOfId(c.id), c.slot) << c.id;
}

struct Navigation : SurfaceSystemClient {
    // A listed location as the waypoint, and the server's bookmark list holding `slots`.
    void holdBookmarks(std::initializer_list<uint8_t> slots) {
        // Id 77 is an ordinary location id, so the waypoint starts without a bookmark slot.
        setWaypointToLocation(&client, {100.0f, 200.0f}, "ORE FIELD", 77);
        net.pilotBookmarksPresent = 1;
        auto& list = net.pilotBookmarks;
        // Byte 13 holds the number of records. They start at byte 14, are 47 bytes long and begin
        // with their slot, so slots 0, 1 and 3 land in bytes 14, 61 and 108.
        list[13] = static_cast<uint8_t>(slots.size());
        size_t i = 0;
        for (const uint8_t slot : slots)
            list[14 + i++ * 47] = slot;
    }
};

// Both ends, 100 and 20000, are allowed. "1e3" would be a number inside the range but is refused
// for its letter, and the twenty nines are too large even for 64 bits, so the parser must survive
// an overflow.
TEST_F(Navigation, TypedRangeIsDigitsWithinTheRange) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {{"20000", true},
                          {"100", true},
                          {"20001", false},
                          {"99", false},
                          {"1e3", false},
                          {"", false},
                          {"99999999999999999999", false}};
    for (const Case& c : cases) {
        // Range and flag are reset for each case, so a refused text is seen to raise the flag
        // itself and to leave the earlier 1000 untouched.
        client.customRange = 1000.0f;
        client.rangeEntryInvalid = 0;
        client.rangeEntryText = c.text;
        applyTypedCommandRange(&client);
        EXPECT_EQ(client.rangeEntryInvalid, c.valid ? 0 : 1) << c.text;
        if (c.valid)
            EXPECT_EQ(client.customRange, std::stof(c.text)) << c.text;
        else
            EXPECT_EQ(client.customRange, 1000.0f) << c.text;
    }
    // The menu clamps where typing refuses: 50 becomes 100 and 25000 becomes 20000. It also
    // rewrites the entry text, so the field shows the range really in force.
    setTargetMenuRange(&client, 50.0f);
    EXPECT_EQ(client.customRange, 100.0f);
    EXPECT_EQ(client.rangeEntryText, "100");
    setTargetMenuRange(&client, 25000.0f);
    EXPECT_EQ(client.customRange, 20000.0f);
    EXPECT_EQ(client.rangeEntryText, "20000");
}

// The slot follows from the id at the moment the waypoint is set, and clearing the waypoint must
// reset it to -1; a slot left behind would tie the next waypoint to the wrong bookmark.
TEST_F(Navigation, WaypointsKnowTheirBookmarkSlot) {
    setWaypointToLocation(&client, {10.0f, 20.0f}, "ORE FIELD", 77);
    EXPECT_EQ(client.waypointSet, 1);
    EXPECT_EQ(client.selectedBookmarkSlot, -1);
    EXPECT_EQ(client.waypointZoneInstance, kCommandZoneInstance);
    EXPECT_EQ(client.noticeText, "WAYPOINT SET  ORE FIELD");
    setWaypointToLocation(&client, {10.0f, 20.0f}, "HOME", -16777211);
    EXPECT_EQ(client.selectedBookmarkSlot, 5);
    clearNavigationTarget(&client);
    EXPECT_EQ(client.waypointSet, 0);
    EXPECT_EQ(client.selectedBookmarkSlot, -1);
    EXPECT_TRUE(client.waypointName.empty());

    // The waypoint was cleared above, so a flag that is still 0 shows that the call was refused.
    net.zoneLayout.zoneClass = 1;  // outside a surface system nothing is set
    setWaypointToLocation(&client, {1.0f, 1.0f}, "X", 1);
    EXPECT_EQ(client.waypointSet, 0);
}

// Whether the course is a dock approach depends on the waypoint's id: 900 matches the placed site,
// while id 0 is a free point and gets the short arrival distance of 40. The site lies straight up
// from the ship, hence 000; the free point lies to its right, hence 090.
TEST_F(Navigation, ADockApproachStopsShortOfTheSiteRim) {
    placeSite(900, 1, 0.0f, -2000.0f, 500.0f);
    setWaypointToLocation(&client, {0.0f, -2000.0f}, "NEXUS", 900);
    setApproachCourse(&client);
    EXPECT_EQ(client.autopilot.mode, NavWaypoint);
    EXPECT_EQ(client.autopilot.dockingApproach, 1);
    EXPECT_FLOAT_EQ(client.autopilot.arrivalDistance, 410.0f);
    EXPECT_EQ(client.noticeText, "COURSE SET \xC2\xB7 000\xC2\xB0 \xC2\xB7 DOCK APPROACH");

    // A fresh autopilot keeps the dock approach's values from carrying over into the second
    // course.
    client.autopilot = AutopilotState{};
    setWaypointToLocation(&client, {3000.0f, 0.0f}, "CUSTOM WAYPOINT", 0);
    setApproachCourse(&client);
    EXPECT_EQ(client.autopilot.dockingApproach, 0);
    EXPECT_FLOAT_EQ(client.autopilot.arrivalDistance, 40.0f);
    EXPECT_EQ(client.noticeText, "COURSE SET \xC2\xB7 090\xC2\xB0 \xC2\xB7 WAYPOINT");
}

TEST_F(Navigation, BookmarkEditorTakesTheLowestFreeSlotAndRefusesBlankNames) {
    holdBookmarks({0, 1, 3});
    openBookmarkDialog(&client);
    ASSERT_EQ(client.bookmarkDialogOpen, 1);
    EXPECT_EQ(client.bookmarkEditorSlot, 2);
    EXPECT_TRUE(client.bookmarkNameText.empty());

    // Spaces alone count as no name. The request id staying 0 shows that no save was started.
    client.bookmarkNameText = "   ";
    syncPilotBookmarks(&client);
    EXPECT_EQ(client.bookmarkNameEmpty, 1);
    EXPECT_EQ(client.bookmarkSaveStatus.requestId, 0u);

    // The name is trimmed before it is used. The dialog closes and the waypoint takes the
    // bookmark's slot, id and name at once, without the test supplying an answer from the server.
    client.bookmarkNameText = "  HOME BASE ";
    syncPilotBookmarks(&client);
    EXPECT_NE(client.bookmarkSaveStatus.requestId, 0u);
    EXPECT_EQ(client.bookmarkSaveStatus.text, "Synchronizing pilot bookmarks...");
    EXPECT_EQ(client.bookmarkDialogOpen, 0);
    EXPECT_EQ(client.selectedBookmarkSlot, 2);
    EXPECT_EQ(client.waypointId, 2 - 16777216);
    EXPECT_EQ(client.waypointName, "HOME BASE");
    const auto sent = link.received(MessageType::BookmarkRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][12], 1);  // save
    EXPECT_EQ(sent[0][13], 2);  // slot
    // The name starts at byte 27 of the request and is read here up to its first zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][27])), "HOME BASE");
}

TEST_F(Navigation, TheCompanionSavesTheBookmarkItsOwnDialogNamed) {
    holdBookmarks({0, 1, 3});
    openBookmarkDialog(&client);
    // This draft differs from the companion's, so a mix-up of the two dialogs would show in the
    // name that is sent.
    client.bookmarkNameText = "MAIN DRAFT";
    companionZoneMapCommand(&client, 4, 0.0f, 0.0f);
    // This is a reference, so the checks after the save read the companion's current state and not
    // a copy from before it.
    const CompanionChartState& companion = client.companion.chart;
    ASSERT_EQ(companion.bookmarkDialogOpen, 1);
    EXPECT_EQ(companion.bookmarkEditorSlot, 2);
    client.companion.chart.bookmarkNameText = "  HOME BASE ";

    companionSyncPilotBookmarks(&client, platform::VK_RETURN);
    const auto sent = link.received(MessageType::BookmarkRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][12], 1);  // save
    EXPECT_EQ(sent[0][13], 2);  // slot
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][27])), "HOME BASE");
    // The waypoint is the pilot's: both displays now see it as bookmark 2.
    EXPECT_EQ(client.selectedBookmarkSlot, 2);
    EXPECT_EQ(client.waypointName, "HOME BASE");
    EXPECT_EQ(companion.bookmarkDialogOpen, 0);
    EXPECT_EQ(client.bookmarkDialogOpen, 1) << "the main display's dialog stays open";
    EXPECT_EQ(client.bookmarkNameText, "MAIN DRAFT");
}

// With slots 0 to 31 taken there is none left to offer, so the dialog stays shut and the status
// line tells the pilot why.
TEST_F(Navigation, AFullBookmarkListSaysSo) {
    holdBookmarks({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                   16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
    openBookmarkDialog(&client);
    EXPECT_EQ(client.bookmarkDialogOpen, 0);
    EXPECT_EQ(client.bookmarkSaveStatus.text, "32 bookmarks saved \xC2\xB7 delete one first");
}

TEST_F(Navigation, NoNavigationWhileACalibrationRuns) {
    EXPECT_TRUE(canUseNavigation(&client, false));
    client.routeCalibration = 1;
    EXPECT_FALSE(canUseNavigation(&client, true));
}

using OfflineNavigation = TravelClient;

// The timer must run down without a server, so this client never goes online. From 2.2 s, two
// frames of 1 s leave 0.2 s and navigation is still held; the third would reach -0.8, so the timer
// has to stop at exactly 0.
TEST_F(OfflineNavigation, ABlackHolePullHoldsNavigationUntilItsBannerRunsOut) {
    EXPECT_TRUE(canUseNavigation(&client, false));
    client.blackHoleBannerTimer = 2.2f;  // as another pilot's black hole leaves it
    EXPECT_FALSE(canUseNavigation(&client, true));
    simulateFrame(&client, 1.0f);
    simulateFrame(&client, 1.0f);
    EXPECT_FALSE(canUseNavigation(&client, false)) << "0.2 s of the pull are left";
    simulateFrame(&client, 1.0f);
    EXPECT_EQ(client.blackHoleBannerTimer, 0.0f);
    EXPECT_TRUE(canUseNavigation(&client, false));
}

}  // namespace
}  // namespace halcyra::testing
