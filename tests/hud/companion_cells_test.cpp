// The companion window's four cells at the window sizes it can take, and which panel lies in
// which cell: the chart top left, the NAV SYSTEM panel top right, the live view with its module
// strip bottom left, the comms window bottom right.
#include <gtest/gtest.h>

#include <memory>

#include "hud/comms/comms_layout.h"
#include "hud/companion/companion_window.h"
#include "hud/nav/nav_panel.h"
#include "render/ui/ui_layout.h"
#include "shell/companion/companion_display.h"
#include "station/active_ship_record.h"
#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

// Checks the companion window's layout by setting a window size on the client and comparing the
// rectangles computed from it with fixed fractions of the view and its cells. Data runs one way:
// sizeTo writes the size, companionViewRect gives the view, companionCells divides it, and each
// panel's rectangle is held against its cell. inside accepts a hundredth of a pixel of rounding on
// each side but refuses an inner rectangle without width or height, so a collapsed panel cannot
// pass. The last test leaves the layout and checks the detection range.
bool inside(const UiRect& inner, const UiRect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.width > 0.0f && inner.height > 0.0f && inner.x >= outer.x - kSlack &&
           inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

struct WindowSize {
    const char* name;
    int32_t width, height;
};
// The ratios of width to height run from 1.25 to about 2.37, so the fractions are tested in
// windows both narrower and wider than 16:9.
constexpr WindowSize kSizes[] = {
    {"the smallest window", 960, 540},  {"1280x800 (letterboxed top and bottom)", 1280, 800},
    {"the largest window", 1360, 800},  {"a 4:3 full screen", 1280, 1024},
    {"a wide full screen", 2560, 1080},
};

class CompanionCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is built anew for each test, and client() may be used only after this line.
        world = std::make_unique<testing::ModuleWorld>();
        client().frontScreen = 0;
    }
    GameClient& client() { return world->client; }
    // As the companion's pass sets it: the client size is the companion's.
    void sizeTo(const WindowSize& size) {
        // The size goes into both places, the companion's own fields and the general client size,
        // so a layout function sees the same window whichever it reads.
        client().companion.clientWidth = size.width;
        client().companion.clientHeight = size.height;
        client().clientWidth = size.width;
        client().clientHeight = size.height;
        client().companionPass = 1;
    }
    std::unique_ptr<testing::ModuleWorld> world;
};

TEST_F(CompanionCellsTest, CellsTileThePanelAreaOfTheView) {
    for (const WindowSize& size : kSizes) {
        sizeTo(size);
        // The margins are 0.018 of the view at the left and right, 0.065 at the top and 0.02 at
        // the bottom; the rest is halved each way. A view of 960 by 540 gives a chart cell at
        // (17.28, 35.1) that measures 462.72 by 247.05.
        const UiRect v = companionViewRect(&client());
        const CompanionCells c = companionCells(&client());
        EXPECT_NEAR(c.chart.x, v.x + 0.018f * v.width, 1e-3f) << size.name;
        EXPECT_NEAR(c.chart.y, v.y + 0.065f * v.height, 1e-3f) << size.name;
        EXPECT_NEAR(c.cw, 0.964f * v.width / 2.0f, 1e-3f) << size.name;
        EXPECT_NEAR(c.ch, 0.915f * v.height / 2.0f, 1e-3f) << size.name;
        // Neighbouring cells share their edges, so these are compared almost exactly and not with
        // the wider tolerance above.
        EXPECT_FLOAT_EQ(c.nav.x, c.chart.x + c.cw) << size.name;
        EXPECT_FLOAT_EQ(c.nav.y, c.chart.y) << size.name;
        EXPECT_FLOAT_EQ(c.liveView.x, c.chart.x) << size.name;
        EXPECT_FLOAT_EQ(c.liveView.y, c.chart.y + c.ch) << size.name;
        EXPECT_FLOAT_EQ(c.comms.x, c.nav.x) << size.name;
        EXPECT_FLOAT_EQ(c.comms.y, c.liveView.y) << size.name;
        for (const UiRect& cell : {c.chart, c.nav, c.liveView, c.comms})
            EXPECT_TRUE(inside(cell, v)) << size.name;
    }
}

TEST_F(CompanionCellsTest, EachPanelLiesInItsCell) {
    for (const WindowSize& size : kSizes) {
        sizeTo(size);
        const CompanionCells c = companionCells(&client());
        // The chart fills its cell, while the NAV SYSTEM and comms panels need only lie somewhere
        // inside theirs.
        const UiRect chart = companionMiniChartRect(&client());
        EXPECT_NEAR(chart.x, c.chart.x, 1e-3f) << size.name;
        EXPECT_NEAR(chart.width, c.cw, 1e-3f) << size.name;
        EXPECT_NEAR(chart.height, c.ch, 1e-3f) << size.name;
        EXPECT_TRUE(inside(navPanelRect(&client()), c.nav)) << size.name;
        EXPECT_TRUE(inside(commsPanelRect(&client()), c.comms)) << size.name;

        // The live view is inset by 0.01 of the cell's width and 0.015 of its height on each side,
        // which leaves 0.98 and 0.97.
        const UiRect live = companionLiveViewRect(&client());
        EXPECT_NEAR(live.x, c.liveView.x + 0.01f * c.cw, 1e-2f) << size.name;
        EXPECT_NEAR(live.y, c.liveView.y + 0.015f * c.ch, 1e-2f) << size.name;
        EXPECT_NEAR(live.width, 0.98f * c.cw, 1e-2f) << size.name;
        EXPECT_NEAR(live.height, 0.97f * c.ch, 1e-2f) << size.name;
        EXPECT_TRUE(inside(live, c.liveView)) << size.name;

        // The strip lies along the bottom of the live view; its buttons and page buttons on it.
        const UiRect strip = companionStripRect(&client());
        EXPECT_TRUE(inside(strip, live)) << size.name;
        // The live view ends at 0.985 of the cell's height, so a strip starting at 0.845 has at
        // most 0.14 of it.
        EXPECT_NEAR(strip.y, c.liveView.y + 0.845f * c.ch, 1e-2f) << size.name;
        for (int32_t b = 0; b < kCompanionWeaponsPerPage; ++b) {
            const UiRect button = companionWeaponButtonRect(&client(), b);
            EXPECT_TRUE(inside(button, strip)) << size.name << " button " << b;
            // The first button has no left neighbour. The strict comparison demands a real gap
            // between two buttons, not just a shared edge.
            if (b > 0) {
                const UiRect left = companionWeaponButtonRect(&client(), b - 1);
                EXPECT_LT(left.x + left.width, button.x) << size.name << " button " << b;
            }
        }
        // From left to right come the previous-page button, the weapon buttons and the next-page
        // button, with no overlap at either end.
        const UiRect previous = companionPageButtonRect(&client(), false);
        const UiRect next = companionPageButtonRect(&client(), true);
        EXPECT_TRUE(inside(previous, strip)) << size.name;
        EXPECT_TRUE(inside(next, strip)) << size.name;
        EXPECT_LT(previous.x + previous.width, companionWeaponButtonRect(&client(), 0).x);
        const UiRect last = companionWeaponButtonRect(&client(), kCompanionWeaponsPerPage - 1);
        EXPECT_LT(last.x + last.width, next.x) << size.name;
    }
}

TEST_F(CompanionCellsTest, DetectionRangeIsFixedInEscortsAndBehindAnUnknownPortal) {
    const struct {
        const char* name;
        uint8_t escort, portal;
        bool fixed;
    } cases[] = {
        {"ordinary zone", 0, 0, false},
        {"escort instance", 1, 0, true},
        {"behind an unknown portal", 0, 1, true},
    };
    for (const auto& c : cases) {
        client().escortInstance = c.escort;
        client().unknownPortalFlag = c.portal;
        // Either flag alone replaces the active ship's own range with the fixed 4400. Both flags
        // are written in each case, so none carries over from the case before.
        if (c.fixed)
            EXPECT_FLOAT_EQ(companionDetectionRange(&client()), 4400.0f) << c.name;
        else
            EXPECT_FLOAT_EQ(companionDetectionRange(&client()), activeShipDetectionRange(&client()))
                << c.name;
    }
}

}  // namespace
}  // namespace halcyra
