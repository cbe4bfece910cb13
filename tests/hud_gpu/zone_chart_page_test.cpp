// The zone navigation chart drawn at 1280 x 720 and saved as zone_chart_page.png, one frame
// after another: a surveyed surface system with every kind of site, a dozen bookmarks, terrain,
// loot, a set waypoint and a hovered list row; the list's last page with the heading popup; a
// frequency rift of depth 2; a generated escort zone; the companion window's cell and its map
// mode. An unchanged chart drawn again allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "hud/chart/zone_chart_drawing.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "station/active_ship_record.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

// SetUp fills one zone with sites, terrain, a partly charted mask, bookmarks, loot and a waypoint,
// in client_ and the network state behind it. The page test changes a few fields, draws the chart
// and puts most of them back before the next state, since its frames share one client_. It then
// counts pixels by colour in the saved frames. The other two tests start from the same zone and
// check a missing layout and the heap use.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The values are frame numbers within the page, so they must follow the order of the capture calls
// in the test below.
enum Frame { Surveyed, LastPage, Rift, Generated, CompanionCell, CompanionMap, kFrames };

// The gold of docks and bookmarks (0.89, 0.73, 0.43).
bool isGold(const testing::Pixel& p) {
    // The gold named above is about (227, 186, 110) in bytes. The upper limits on green and blue
    // keep white text out.
    return p[0] > 180 && p[1] > 140 && p[1] < 210 && p[2] > 60 && p[2] < 140;
}
// The waypoint's light blue (0.6, 0.86, 1).
bool isWaypointBlue(const testing::Pixel& p) {
    return p[2] > 200 && p[1] > 170 && p[0] > 110 && p[0] < 190;
}
bool isLit(const testing::Pixel& p) {
    return p[0] + p[1] + p[2] > 330;
}

struct SiteSpec {
    uint32_t id;
    uint8_t kind, flags;
    float x, y;
};
// Kinds 2 and 5 each occur twice with different flags: the flags alone make site 11 an exit and
// site 12 an escort mission.
constexpr std::array<SiteSpec, 12> kSites = {{
    {1, 1, 0, 0, 0},           // the NEXUS
    {2, 8, 0, -1500, -900},    // a dock
    {3, 2, 0, 1700, -1800},    // a rift entrance
    {4, 12, 0, -900, 1400},    // an asteroid belt
    {5, 13, 0, 2100, 1200},    // a service
    {6, 14, 0, -2100, 300},    // a service
    {7, 15, 0, 600, 2000},     // the training grounds
    {8, 18, 0, 1200, 400},     // an installation with a caption
    {9, 19, 0, -300, -2200},   // a service
    {10, 5, 0, 400, -700},     // an installation
    {11, 2, 1, -1800, -2100},  // an exit rift
    {12, 5, 8, 2200, -600},    // an escort mission site
}};

class ZoneChartPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    testing::NetworkClientAccess::State& net = testing::NetworkClientAccess::state(client_.network);
    std::vector<std::string> names_;

    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterChartSurfaceSystem(client_);
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
        client_.clientClock = 100.0f;
        client_.zoneChartOpen = 1;
        ZoneLayout& layout = net.zoneLayout;
        layout.flags = kLayoutWrapX | kLayoutWrapY | kLayoutCharted;
        for (const SiteSpec& s : kSites)
            layout.sites.push_back({s.id, s.kind, s.flags, s.x, s.y, 100});
        ZoneRaster raster;
        raster.x0 = -2400;
        raster.y0 = 1800;
        raster.cellSize = 80;
        raster.columns = 10;
        raster.rows = 4;
        // 7 leaves 1 when divided by 3, so this sets every third cell, 14 of the 40. As 10 columns
        // are not a multiple of 3, the pattern shifts from row to row.
        for (int i = 0; i < 40; ++i)
            raster.cells.push_back((i * 7) % 3 == 0 ? 1 : 0);
        layout.rasters.push_back(raster);
        layout.obstacles = {
            {1500, 1500, 200}, {1650, 1600, 220}, {1400, 1750, 180}, {1800, 1400, 160}};
        // A quarter of the wrapping mask's rows still uncharted.
        testing::chartMaskAllBut(net.zoneChartMask, false, {});
        // Clears every third column of rows 0, 4, 8 and so on up to 420. Row 4 starts at column 4,
        // which is bit 4 + 4 * 750 = 3004: word 46, bit 60. No bit is visited twice, so taking one
        // off chartedCount each time keeps it equal to the number of set bits, given a mask that
        // starts full.
        for (uint32_t row = 0; row < 422; row += 4) {
            for (uint32_t c = row % 7; c < 750; c += 3) {
                const uint32_t bit = c + row * 750;
                net.zoneChartMask.words[bit / 64] &= ~(uint64_t{1} << (bit % 64));
                --net.zoneChartMask.chartedCount;
            }
        }
        names_.clear();
        std::vector<testing::ChartBookmark> marks;
        for (uint8_t slot = 0; slot < 12; ++slot) {
            names_.push_back("MARK " + std::to_string(slot + 1) +
                             (slot == 3 ? " THE LONGEST BOOKMARK NAME" : ""));
        }
        // The names are complete before a bookmark takes one. Growing names_ in this same loop
        // could move the strings, which would matter to a bookmark that just refers to its name.
        for (uint8_t slot = 0; slot < 12; ++slot) {
            marks.push_back(
                {slot, 0, -2000.0f + 330.0f * slot, 900.0f - 150.0f * slot, names_[slot]});
        }
        testing::holdChartBookmarks(net, marks);
        client_.entities[0].x = -400;
        client_.entities[0].y = 300;
        client_.entities[0].angle = 0.6f;
        LocalPickup loot;
        loot.kind = 12;
        loot.active = 1;
        loot.x = -250;
        loot.y = 420;
        client_.localPickups.push_back(loot);
        client_.shipSystems[kSensorArrayBay] = makeStockSystemItem(kind::SensorArray, 1, 1);
        // The waypoint is the second bookmark.
        const std::vector<LocationEntry> list = buildLocationList(&client_);
        // Twelve bookmarks and at least one more entry must be listed. The list is built once the
        // sites and bookmarks are in place, and the waypoint takes its id, position and name from
        // entry 1 so that it matches that row.
        ASSERT_GT(list.size(), 12u);
        client_.waypointSet = 1;
        client_.waypointId = list[1].id;
        client_.waypointZoneInstance = testing::kChartZoneInstance;
        client_.waypointPosition = list[1].position;
        client_.waypointName = list[1].name;
        client_.selectedBookmarkSlot = 1;
    }
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawZoneNavChart(&client_); }, page);
    }
};

TEST_F(ZoneChartPage, DrawsEveryLayoutAndZoneKind) {
    std::vector<uint8_t> page;
    testing::pointMouseInto(&client_, zoneListRowRect(&client_, 3));
    capture(page);

    const size_t entries = buildLocationList(&client_).size();
    client_.zoneListPage = zoneListPageCount(entries) - 1;
    client_.waypointFlashTimer = 0.2f;
    HeadingPopup& popup = client_.headingPopup;
    popup.shown = 1;
    popup.headingDegrees = 123;
    popup.pickFx = 0.6f;
    popup.pickFy = 0.3f;
    popup.pickTime = client_.clientClock - 1.0f;
    popup.zoneInstance = testing::kChartZoneInstance;
    client_.mouseX = client_.mouseY = -100;
    capture(page);
    popup.shown = 0;
    client_.zoneListPage = 0;

    client_.riftDepth = 2;
    net.zoneLayout.zoneClass = 0;
    capture(page);
    client_.riftDepth = 0;
    net.zoneLayout.zoneClass = 2;

    client_.currentZoneKind = 7;
    client_.escortInstance = 1;
    capture(page);
    client_.currentZoneKind = 0;
    client_.escortInstance = 0;

    client_.companionPass = 1;
    client_.companion.chartOpen = 0;
    capture(page);
    client_.companion.chartOpen = 1;
    capture(page);
    client_.companionPass = 0;
    client_.companion.chartOpen = 0;
    ASSERT_TRUE(savePage(ZONE_CHART_PAGE, page));

    const UiRect all{0, 0, kWidth, kHeight};
    EXPECT_GT(countIn(page, Surveyed, all, isGold), 100u) << "bookmarks and docks in gold";
    EXPECT_GT(countIn(page, Surveyed, all, isWaypointBlue), 50u) << "the waypoint";
    const UiRect column = zoneListColumnRect(&client_);
    EXPECT_GT(countIn(page, Surveyed, column, isLit), 400u) << "legend and list";
    // The overlay's rectangle depends on the pass, so the flag is set again just while asking for
    // the cell's one.
    client_.companionPass = 1;
    const UiRect cell = zoneChartOverlayRect(&client_);
    client_.companionPass = 0;
    EXPECT_LT(
        countIn(page, CompanionCell, UiRect{cell.x + cell.width + 4, cell.y, 200, 200}, isLit), 10u)
        << "the cell stays in its cell";
}

TEST_F(ZoneChartPage, WithoutALayoutClosesTheChart) {
    // Just the flag is cleared and the layout's sites are still there, so it is the flag that the
    // chart obeys.
    net.zoneLayoutPresent = 0;
    drawZoneNavChart(&client_);
    EXPECT_EQ(client_.zoneChartOpen, 0);
}

TEST_F(ZoneChartPage, AnUnchangedChartAllocatesNothing) {
    const auto frame = [&] { drawOverBackground([&] { drawZoneNavChart(&client_); }); };
    // Six frames let storage that is kept between frames reach its size. The clock is not
    // advanced, so the seventh, measured frame draws the same chart.
    for (int i = 0; i < 6; ++i)
        frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
