// The PHASE JUMP tooltip: where its box goes, when it shows and its cost line.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "client/game_client.h"
#include "hud/chart/phase_jump_tooltip.h"
#include "hud/chart/zone_chart.h"
#include "render/ui/ui_layout.h"
#include "tests/hud_chart/chart_fixture.h"

namespace halcyra {
namespace {

using testing::ChartClient;

// Checks the jump tooltip in three stages: its box from plain rectangles, the mouse and screen
// state that let it show, and its cost text. The placement function is first held to fixed
// numbers, then called with the client's own overlay and button to confirm the box a hover yields.
// The hover test changes one client step by step, so each blocking flag is lowered before the next
// is raised.
TEST(PhaseJumpTooltipPlace, StaysAboveTheButtonAndInsideTheOverlay) {
    const UiRect overlay{100, 50, 1000, 600};
    struct Case {
        const char* what;
        UiRect button;
        bool full;
        UiRect box;
    };
    // For the first case x = 700 + 225 - 340 = 585 and y = 500 - 7.2 - 60 = 432.8. With the button
    // at 1000 the same sum gives 885, pulled back to 100 + 1000 - 340 = 760; near the top, 12.8
    // becomes the overlay's 50.
    const Case cases[] = {
        // 340 x 60, right edges together, 7.2 px above the button.
        {"right-aligned above", {700, 500, 225, 31}, true, {585, 432.8f, 340, 60}},
        {"past the right edge", {1000, 500, 225, 31}, true, {760, 432.8f, 340, 60}},
        {"past the left edge", {110, 500, 100, 31}, true, {100, 432.8f, 340, 60}},
        {"near the top", {700, 80, 225, 31}, true, {585, 50, 340, 60}},
        {"companion cell", {680, 569, 375, 57}, false, {235, 453.8f, 820, 108}},
    };
    for (const Case& k : cases) {
        const UiRect r = placePhaseJumpTooltip(overlay, k.button, k.full);
        EXPECT_NEAR(r.x, k.box.x, 1e-3f) << k.what;
        EXPECT_NEAR(r.y, k.box.y, 1e-3f) << k.what;
        EXPECT_NEAR(r.width, k.box.width, 1e-3f) << k.what;
        EXPECT_NEAR(r.height, k.box.height, 1e-3f) << k.what;
    }
}

struct PhaseJumpTooltip : ChartClient {
    UiRect button() const { return zoneChartButtonRect(&client, kChartPhaseJump); }
};

TEST_F(PhaseJumpTooltip, ShowsOnlyWithTheMouseOnTheButtonAndNothingOverTheChart) {
    UiRect box{};
    EXPECT_FALSE(phaseJumpTooltipBox(&client, &box)) << "mouse elsewhere";
    const UiRect b = button();
    // The mouse is held in whole pixels and the cast drops the fraction, so the corner probes
    // round inwards to land on a button whose edges may be fractional.
    const auto at = [&](float x, float y) {
        client.mouseX = static_cast<int32_t>(x);
        client.mouseY = static_cast<int32_t>(y);
        return phaseJumpTooltipBox(&client, &box);
    };
    const float midX = b.x + 0.5f * b.width, midY = b.y + 0.5f * b.height;
    EXPECT_TRUE(at(midX, midY));
    EXPECT_TRUE(at(std::ceil(b.x), std::ceil(b.y))) << "first pixel inside, top left";
    EXPECT_TRUE(at(std::floor(b.x + b.width), std::floor(b.y + b.height))) << "bottom right";
    EXPECT_FALSE(at(std::floor(b.x) - 1.0f, midY)) << "left of it";
    EXPECT_FALSE(at(midX, std::ceil(b.y + b.height) + 1.0f)) << "below it";
    // The last probe left the mouse below the button; it must be back on it before the box is
    // read.
    at(midX, midY);
    ASSERT_TRUE(phaseJumpTooltipBox(&client, &box));
    const UiRect o = zoneChartOverlayRect(&client);
    EXPECT_EQ(box.x, placePhaseJumpTooltip(o, b, true).x);
    EXPECT_LE(box.y + box.height, b.y) << "above the button";
    EXPECT_LE(box.x + box.width, o.x + o.width + 1e-3f);

    client.bookmarkDialogOpen = 1;
    EXPECT_FALSE(phaseJumpTooltipBox(&client, &box)) << "the bookmark dialog is open";
    client.bookmarkDialogOpen = 0;
    client.headingPopup.shown = 1;
    EXPECT_FALSE(phaseJumpTooltipBox(&client, &box)) << "the heading popup shows";
    client.headingPopup.shown = 0;
    // Comes last because nothing here leads back to a surface system.
    enterRift(3);
    EXPECT_FALSE(phaseJumpTooltipBox(&client, &box)) << "no surface system";
}

TEST(PhaseJumpCost, NamesThreeQuartersOfTheMaximumCapacitor) {
    PhaseJumpCostBuffer buffer;
    EXPECT_EQ(phaseJumpCostText(800.0f, buffer),
              "Jump costs 75% of maximum capacitor (600.0 MJ). Calibration takes at least 10 "
              "seconds, then waits for fitted thruster alignment.");
    // 75% of 99,999.9 is 74,999.925, shown as 74,999.9. The view is read before the next call
    // takes the same buffer.
    const std::string_view large = phaseJumpCostText(99999.9f, buffer);
    EXPECT_TRUE(large.starts_with("Jump costs 75% of maximum capacitor (74,999.9 MJ). ")) << large;
    EXPECT_TRUE(large.ends_with("alignment.")) << "the buffer holds the whole line";
    EXPECT_TRUE(phaseJumpCostText(0.0f, buffer)
                    .starts_with("Jump costs 75% of maximum capacitor (0.0 MJ)."));
}

}  // namespace
}  // namespace halcyra
