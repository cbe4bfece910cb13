// The window procedure's chart branch: a click acts only when the release lies on what the press
// hit, in the zone of the press and, for a list or map pick, close to the press point.
#include <gtest/gtest.h>

#include "hud/chart/zone_chart.h"
#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "tests/hud_chart/chart_fixture.h"

namespace halcyra::testing {
namespace {

using namespace platform;

// The only site is a mining depot at (800, -600), so row 0 of the list is that depot and its name
// carries no number.
struct ChartRouting : ChartClient {
    void SetUp() override {
        ChartClient::SetUp();
        client.zoneChartOpen = 1;
        addSite(5, 14, 800.0f, -600.0f);
        activeClient = &client;
    }
    void TearDown() override { activeClient = nullptr; }
    // Coordinates are cut to whole pixels before they are packed into the message.
    void mouse(uint32_t message, float x, float y) {
        mainWindowProc(nullptr, message, 0,
                       makePointParam(static_cast<int>(x), static_cast<int>(y)));
    }
    void click(Vec2 press, Vec2 release) {
        mouse(WM_LBUTTONDOWN, press.x, press.y);
        mouse(WM_LBUTTONUP, release.x, release.y);
    }
    float overlayHeight() { return zoneChartOverlayRect(&client).height; }
};

// The limit on movement scales with the overlay's height and lies between 0.01 and 0.02 of it.
// Pressing at 0.2 of the row's height leaves 0.8 of the row below the point for the drop.
TEST_F(ChartRouting, AListPickActsOnlyWhenReleasedWhereItWasPressed) {
    const UiRect row = zoneListRowRect(&client, 0);
    const Vec2 press{row.x + 0.5f * row.width, row.y + 0.2f * row.height};
    struct Case {
        const char* name;
        float drop;  // how far below the press point the release lies, in overlay heights
        bool otherZone;
        bool picked;
    };
    for (const Case c : {Case{"dragged 0.02 of the overlay", 0.02f, false, false},
                         Case{"moved 0.01 of the overlay", 0.01f, false, true},
                         Case{"released in another zone", 0.0f, true, false},
                         Case{"released where pressed", 0.0f, false, true}}) {
        client.waypointSet = 0;
        mouse(WM_LBUTTONDOWN, press.x, press.y);
        // The zone changes while the button is held and is put back after the release, so the pick
        // fails although the pointer has not moved.
        if (c.otherZone) client.zoneInstanceId = kChartZoneInstance + 1;
        mouse(WM_LBUTTONUP, press.x, press.y + c.drop * overlayHeight());
        client.zoneInstanceId = kChartZoneInstance;
        EXPECT_EQ(client.waypointSet, c.picked ? 1 : 0) << c.name;
        // A release forgets the pressed item whether or not it acted.
        EXPECT_EQ(client.pressedChartButton, kChartNothing) << c.name;
    }
    // Left by the last case, which picked the depot.
    EXPECT_EQ(client.waypointName, "MINING DEPOT");
    EXPECT_EQ(client.waypointPosition.x, 800.0f);
}

TEST_F(ChartRouting, AButtonActsOnlyWhenReleasedOverIt) {
    setChartWaypoint(client);
    const UiRect clear = zoneChartButtonRect(&client, kChartClearWaypoint);
    const Vec2 on{clear.x + clear.width / 2, clear.y + clear.height / 2};
    client.thrustHeld = 1;
    click(on, {on.x, clear.y - 40.0f});
    EXPECT_EQ(client.waypointSet, 1) << "dragged off the button";
    EXPECT_EQ(client.thrustHeld, 0) << "a press on the chart releases the held thrust";
    // The release lies at 0.5 + 0.3 = 0.8 of the button's width, still inside it. The closeness
    // rule for picks does not apply to buttons.
    click(on, {on.x + 0.3f * clear.width, on.y});
    EXPECT_EQ(client.waypointSet, 0) << "a button's release may lie anywhere on it";
}

TEST_F(ChartRouting, TheRightButtonPicksAHeadingAndALeftPressElsewhereHidesIt) {
    const ChartMapRect m = zoneChartMapRect(&client);
    // Due east of the ship at the origin, which gives heading 90.
    const Vec2 east = chartWorldToScreen(m, {2000.0f, 0.0f});
    mouse(WM_RBUTTONDOWN, east.x, east.y);
    ASSERT_EQ(client.headingPopup.shown, 1);
    EXPECT_EQ(client.headingPopup.headingDegrees, 90);
    // Asked for after the right press, since the popup has to be shown first.
    const UiRect popup = setHeadingButtonRect(&client);
    mouse(WM_LBUTTONDOWN, popup.x + 2.0f, popup.y + 2.0f);
    // A press on the popup keeps it open and is remembered; the heading command waits for the
    // release.
    EXPECT_EQ(client.pressedChartButton, kChartSetHeading);
    mouse(WM_LBUTTONUP, popup.x + 2.0f, popup.y + 2.0f);
    EXPECT_EQ(client.headingPopup.shown, 0) << "its command ran";

    mouse(WM_RBUTTONDOWN, east.x, east.y);
    // Far from the popup but still within the zone's half extents of 2600, so the press lands on
    // the map. Here the popup goes at the press, without waiting for a release.
    const Vec2 away = chartWorldToScreen(m, {-2000.0f, 2000.0f});
    mouse(WM_LBUTTONDOWN, away.x, away.y);
    EXPECT_EQ(client.headingPopup.shown, 0);
    EXPECT_EQ(client.pressedChartButton, kChartMapPoint);
}

}  // namespace
}  // namespace halcyra::testing
