// The chart's rectangles in its three layouts, the projection's worked example and the heading
// popup's placement.
#include <gtest/gtest.h>

#include <vector>

#include "hud/chart/zone_chart.h"
#include "render/ui/ui_layout.h"
#include "tests/hud_chart/chart_fixture.h"

namespace halcyra::testing {
namespace {

// Compares the chart's rectangles with numbers and with one another. Fixed values pin the overlay,
// the main map and the projection, while relations such as containment and no overlap cover the
// controls at several window sizes. The rectangles follow from the window size and the layout
// flags on the client, so a test sets those first and asks for the rectangles afterwards. The
// projection test needs no client and works on a map built by hand.
void expectRect(const UiRect& got, const UiRect& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << name;
    EXPECT_NEAR(got.y, want.y, 0.01f) << name;
    EXPECT_NEAR(got.width, want.width, 0.01f) << name;
    EXPECT_NEAR(got.height, want.height, 0.01f) << name;
}

bool inside(const UiRect& inner, const UiRect& outer) {
    // The slack covers rounding where position and size are added; left and top edges are compared
    // as they are.
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

bool overlap(const UiRect& a, const UiRect& b) {
    // Strict comparisons, so controls that share an edge do not count as overlapping.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

using ChartLayout = ChartClient;

TEST_F(ChartLayout, TheMainMapOfASquareZoneIsTheWorkedExample) {
    // The margins are 0.012 of the window: 1920 gives 23.04 and 1080 gives 12.96 on each side.
    expectRect(zoneChartOverlayRect(&client), {23.04f, 12.96f, 1873.92f, 1054.08f}, "overlay");
    const ChartMapRect m = zoneChartMapRect(&client);
    EXPECT_NEAR(m.x, 404.27f, 0.01f);
    EXPECT_NEAR(m.y, 229.05f, 0.01f);
    EXPECT_NEAR(m.w, 642.99f, 0.01f);
    EXPECT_NEAR(m.h, 642.99f, 0.01f);
    // 642.99 pixels across a zone 5200 wide give 0.12365 pixels to a unit.
    EXPECT_NEAR(m.s, 0.12365f, 0.00001f);
    const Vec2 origin = chartWorldToScreen(m, {0.0f, 0.0f});
    EXPECT_NEAR(origin.x, m.x + m.w / 2, 0.01f);
    EXPECT_NEAR(origin.y, m.y + m.h / 2, 0.01f);
    // World y grows downwards like the screen's, so 50 pixels up comes back as about -404 and 100
    // to the right as about 809.
    const WorldPoint back = chartScreenToWorld(m, origin.x + 100.0f, origin.y - 50.0f);
    EXPECT_NEAR(back.x, 100.0f / m.s, 0.05f);
    EXPECT_NEAR(back.y, -50.0f / m.s, 0.05f);
}

TEST(ChartPoint, TheMapEdgesAreOnItAndAMapWithoutScaleHasNoPoint) {
    // The scale is not tied to the extents here: 200 pixels at 0.2 cover 1000 units while the half
    // width is 1000. The right edge therefore maps to -1000 + 200 / 0.2 = 0, which shows that
    // points are counted from the top left corner.
    const ChartMapRect m{100.0f, 50.0f, 200.0f, 100.0f, 1000.0f, 500.0f, 0.2f};
    struct Case {
        const char* name;
        float x, y;
        bool onMap;
        WorldPoint point;
    };
    const Case cases[] = {
        {"top-left corner", 100.0f, 50.0f, true, {-1000.0f, -500.0f}},
        {"right and bottom edges", 300.0f, 150.0f, true, {0.0f, 0.0f}},
        {"centre", 200.0f, 100.0f, true, {-500.0f, -250.0f}},
        {"right of the map", 300.5f, 100.0f, false, {7.0f, 7.0f}},
        {"above the map", 200.0f, 49.5f, false, {7.0f, 7.0f}},
    };
    for (const Case& c : cases) {
        // A marker value that a miss must leave untouched; the expected 7, 7 in the table checks
        // this.
        WorldPoint p{7.0f, 7.0f};
        EXPECT_EQ(zoneChartPointAt(m, c.x, c.y, &p), c.onMap) << c.name;
        EXPECT_NEAR(p.x, c.point.x, 0.01f) << c.name;
        EXPECT_NEAR(p.y, c.point.y, 0.01f) << c.name;
    }
    ChartMapRect flat = m;
    // Turning pixels into units divides by the scale, so a zero scale has to be refused even for a
    // point on the map.
    flat.s = 0.0f;
    WorldPoint p{};
    EXPECT_FALSE(zoneChartPointAt(flat, 200.0f, 100.0f, &p)) << "no scale, no point";
}

TEST_F(ChartLayout, ExtentsBelowOneAndAMissingLayoutFitAUnitZone) {
    for (bool held : {true, false}) {
        // One extent is too small and one negative; both become 1, which makes the map square. The
        // second pass expects the same with no layout held.
        net.zoneLayout.halfWidth = 0.25f;
        net.zoneLayout.halfHeight = -3.0f;
        net.zoneLayoutPresent = held ? 1 : 0;
        const ChartMapRect m = zoneChartMapRect(&client);
        EXPECT_EQ(m.hx, 1.0f) << held;
        EXPECT_EQ(m.hy, 1.0f) << held;
        EXPECT_NEAR(m.w, m.h, 0.01f) << held;
    }
    // A wide zone keeps its aspect and fills the box's width.
    net.zoneLayoutPresent = 1;
    // At six to one the width is the limit: 0.64 of the overlay is about 1199 pixels, and the
    // height follows as about 200.
    net.zoneLayout.halfWidth = 60000.0f;
    net.zoneLayout.halfHeight = 10000.0f;
    const ChartMapRect wide = zoneChartMapRect(&client);
    EXPECT_NEAR(wide.w / wide.h, 6.0f, 0.001f);
    EXPECT_NEAR(wide.w, 0.64f * zoneChartOverlayRect(&client).width, 0.01f);
}

TEST_F(ChartLayout, TheOverlayOfEachLayout) {
    struct Case {
        const char* name;
        bool companion, mapMode, uplink;
        UiRect overlay;
        bool full;
    };
    // The main window is 1920 x 1080; the companion window 1280 x 720 during its pass.
    const Case cases[] = {
        {"main display", false, false, false, {23.04f, 12.96f, 1873.92f, 1054.08f}, true},
        {"uplink failure", false, false, true, {460.8f, 270.0f, 998.4f, 540.0f}, true},
        {"companion map mode", true, true, false, {15.36f, 43.2f, 1249.28f, 662.4f}, true},
        {"companion cell", true, false, false, {23.04f, 46.8f, 616.96f, 329.4f}, false},
    };
    for (const Case& c : cases) {
        // Every switch is written for each case, so no layout carries over from the one before.
        client.companionPass = c.companion ? 1 : 0;
        client.companion.chartOpen = c.mapMode ? 1 : 0;
        client.uplinkFailureScreen = c.uplink ? 1 : 0;
        client.clientWidth = c.companion ? 1280 : 1920;
        client.clientHeight = c.companion ? 720 : 1080;
        expectRect(zoneChartOverlayRect(&client), c.overlay, c.name);
        EXPECT_EQ(isFullChartLayout(&client), c.full) << c.name;
    }
}

TEST_F(ChartLayout, ControlsLieInsideTheOverlayWithoutOverlapping) {
    struct Size {
        int32_t width, height;
        bool companionCell;
    };
    for (const Size size : {Size{1920, 1080, false}, Size{1280, 720, false}, Size{1024, 768, false},
                            Size{3440, 1440, false}, Size{1280, 720, true}}) {
        client.clientWidth = size.width;
        client.clientHeight = size.height;
        client.companionPass = size.companionCell ? 1 : 0;
        const UiRect o = zoneChartOverlayRect(&client);
        const ChartMapRect m = zoneChartMapRect(&client);
        const UiRect map{m.x, m.y, m.w, m.h};
        EXPECT_TRUE(inside(map, o)) << size.width;
        std::vector<UiRect> controls;
        if (size.companionCell) {
            // The small cell has just these two buttons, so the list, the pager and the other
            // codes are left out.
            controls = {zoneChartButtonRect(&client, 1), zoneChartButtonRect(&client, 8)};
        } else {
            for (int32_t code = 0; code < kChartButtonCount; ++code)
                controls.push_back(zoneChartButtonRect(&client, code));
            for (int32_t row = 0; row < 6; ++row)
                controls.push_back(zoneListRowRect(&client, row));
            const UiRect column = zoneListColumnRect(&client);
            for (int32_t row = 0; row < 6; ++row)
                EXPECT_TRUE(inside(zoneListRowRect(&client, row), column)) << row;
            const UiRect pager = zoneListPagerRect(&client);
            EXPECT_TRUE(inside(zoneChartButtonRect(&client, 2), pager));
            EXPECT_TRUE(inside(zoneChartButtonRect(&client, 3), pager));
            // An unknown code gets a fixed place, the last 0.09 of the column's width at the
            // pager's height, rather than an empty rectangle.
            expectRect(
                zoneChartButtonRect(&client, 42),
                {column.x + 0.91f * column.width, pager.y, 0.09f * column.width, pager.height},
                "a code without a button of its own");
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(inside(controls[i], o)) << size.width << " control " << i;
            EXPECT_FALSE(overlap(controls[i], map)) << size.width << " control " << i;
            // Starting at i + 1 tests each pair once and keeps a control from being compared with
            // itself.
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(controls[i], controls[j]))
                    << size.width << " controls " << i << " and " << j;
        }
    }
}

TEST_F(ChartLayout, TheDialogAndTheUplinkButtonsShareTheOverlay) {
    const UiRect o = zoneChartOverlayRect(&client);
    expectRect(bookmarkDialogRect(&client),
               {o.x + 0.27f * o.width, o.y + 0.32f * o.height, 0.46f * o.width, 0.3f * o.height},
               "dialog");
    const UiRect save = bookmarkDialogButtonRect(&client, kChartDialogSave);
    const UiRect cancel = bookmarkDialogButtonRect(&client, kChartDialogCancel);
    EXPECT_TRUE(inside(save, bookmarkDialogRect(&client)));
    EXPECT_TRUE(inside(cancel, bookmarkDialogRect(&client)));
    EXPECT_FALSE(overlap(save, cancel));
    EXPECT_NEAR(save.y, cancel.y, 0.01f);

    client.uplinkFailureScreen = 1;
    // Asked for again because the failure screen has its own, smaller overlay; the rectangle in o
    // no longer applies.
    const UiRect half = zoneChartOverlayRect(&client);
    const UiRect retry = uplinkFailureButtonRect(&client, 0);
    const UiRect leave = uplinkFailureButtonRect(&client, 1);
    EXPECT_TRUE(inside(retry, half));
    EXPECT_TRUE(inside(leave, half));
    EXPECT_FALSE(overlap(retry, leave));
}

TEST_F(ChartLayout, TheHeadingPopupStartsAtThePickAndStaysInsideTheMap) {
    const ChartMapRect m = zoneChartMapRect(&client);
    struct Case {
        float fx, fy;
        bool pushedLeft, pushedUp;
    };
    // The popup's top left corner sits at the pick unless that would cross the right or bottom
    // edge. At 0.995 about 3 pixels remain to the right, less than the least width of 23.76, so it
    // is pushed left until the edges meet. Each axis is handled by itself, as the second and third
    // cases show.
    for (const Case c : {Case{0.5f, 0.25f, false, false}, Case{1.0f, 0.5f, true, false},
                         Case{0.2f, 1.0f, false, true}, Case{0.995f, 0.999f, true, true}}) {
        client.headingPopup.pickFx = c.fx;
        client.headingPopup.pickFy = c.fy;
        const UiRect r = setHeadingButtonRect(&client);
        // The size follows the window's height, not the map's: 0.036 of 1080 is 38.88 pixels.
        EXPECT_NEAR(r.height, 0.036f * 1080.0f, 0.01f);
        EXPECT_GE(r.width, 2 * 0.011f * 1080.0f - 0.01f);
        EXPECT_NEAR(r.x, c.pushedLeft ? m.x + m.w - r.width : m.x + c.fx * m.w, 0.01f) << c.fx;
        EXPECT_NEAR(r.y, c.pushedUp ? m.y + m.h - r.height : m.y + c.fy * m.h, 0.01f) << c.fy;
    }
}

}  // namespace
}  // namespace halcyra::testing
