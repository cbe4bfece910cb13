// The acquiring-zone veil and the PHASE JUMP tooltip drawn at 1280 x 720 over the deep-space
// background and saved as acquiring_zone_page.png: the veil validating without a layout size,
// validating with one, accepted with the widest revision line; then the tooltip with the cost of
// an 800 MJ ship, with the widest cost, refused for a near destination, and refused for a short
// capacitor (the widest reason).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/chart/acquiring_zone.h"
#include "hud/chart/phase_jump_tooltip.h"
#include "hud/chart/zone_chart.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "sim/travel/phase_jump.h"
#include "sim/zones/zone_bounds.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

std::string blockerOf(const GameClient* client) {
    std::string reason;
    phaseJumpBlocker(client, reason);
    return reason;
}

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The title's green (0.35, 1, 0.78) and the tooltip outline's amber.
bool isTitleGreen(const testing::Pixel& p) {
    return p[1] > 180 && p[2] > 120 && p[0] < p[1] - 80;
}
bool isAmber(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 110 && p[2] < 90;
}

class AcquiringZonePage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    testing::NetworkClientAccess::State& net = testing::NetworkClientAccess::state(client_.network);
    ZoneBounds heldBounds_;

    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterChartSurfaceSystem(client_);
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
        // A zone wide enough for a jump: the chart's 2600 Rz zone wraps within 5,000 Rz.
        heldBounds_ = zoneBounds;
        zoneBounds = ZoneBounds{6000.0f, 6000.0f, 0, 0};
    }
    void TearDown() override {
        zoneBounds = heldBounds_;
        ScreenPageTest::TearDown();
    }
    void captureVeil(uint8_t accepted, uint32_t revision, uint32_t bytes,
                     std::vector<uint8_t>& page) {
        net.zoneActive = 0;
        net.status.layoutAcknowledged = accepted;
        net.status.layoutId = revision;
        net.status.layoutBytes = bytes;
        captureOverBackground([&] { drawAcquiringZone(&client_); }, page);
    }
    // The chart's frame and its PHASE JUMP button as context, the mouse on the button, then the
    // tooltip; gives the tooltip's box.
    UiRect captureTooltip(std::vector<uint8_t>& page) {
        net.zoneActive = 1;
        const UiRect button = zoneChartButtonRect(&client_, kChartPhaseJump);
        testing::pointMouseInto(&client_, button);
        UiRect box{};
        EXPECT_TRUE(phaseJumpTooltipBox(&client_, &box));
        captureOverBackground(
            [&] {
                drawRectOutline2D(&client_, zoneChartOverlayRect(&client_),
                                  Color{0.35f, 1.0f, 1.0f, 0.5f}, 1.0f);
                drawButton(&client_, button, "PHASE JUMP", ButtonStyle::FlatRow, ButtonState::Hover,
                           0.0f, uiScale(&client_), true, 1.0f, {});
                drawPhaseJumpTooltip(&client_);
            },
            page);
        return box;
    }
    // Bright pixels in the gap between the tooltip and the button: text that ran out of its box.
    size_t spillBelow(const std::vector<uint8_t>& page, int frame, const UiRect& box) const {
        const UiRect button = zoneChartButtonRect(&client_, kChartPhaseJump);
        const float top = box.y + box.height + 2.0f;
        return countIn(page, frame, UiRect{box.x, top, box.width, button.y - top - 1.0f},
                       testing::brighterThan(200));
    }
};

TEST_F(AcquiringZonePage, DrawsTheVeilAndTheTooltipInEachStateAndSavesThem) {
    std::vector<uint8_t> page;
    captureVeil(0, 0, 0, page);
    captureVeil(0, 7, 41230, page);
    captureVeil(1, 4294967295u, 4294967295u, page);

    client_.shipMaxima.maxCapacitor = 800.0f;
    ASSERT_EQ(blockerOf(&client_), "Select a destination waypoint first.");
    client_.entities[0].x = -2500.0f;
    client_.entities[0].y = -2000.0f;
    client_.entities[0].capacitor = 800.0f;
    client_.waypointSet = 1;
    client_.waypointZoneInstance = testing::kChartZoneInstance;
    client_.waypointPosition = {2500.0f, 2000.0f};
    ASSERT_EQ(blockerOf(&client_), "");
    const UiRect cost = captureTooltip(page);
    client_.shipMaxima.maxCapacitor = 99999.9f;
    client_.entities[0].capacitor = 99999.9f;
    const UiRect widestCost = captureTooltip(page);
    client_.waypointPosition = {-2400.0f, -2000.0f};
    const std::string near = blockerOf(&client_);
    EXPECT_EQ(near, "The destination must be at least 5,000 Rz away.");
    const UiRect nearBox = captureTooltip(page);
    client_.waypointPosition = {2500.0f, 2000.0f};
    client_.entities[0].capacitor = 74999.8f;
    const std::string short_ = blockerOf(&client_);
    EXPECT_TRUE(short_.starts_with("Requires 75% capacitor: 74,999.9 MJ needed")) << short_;
    const UiRect shortBox = captureTooltip(page);
    ASSERT_TRUE(savePage(ACQUIRING_ZONE_PAGE, page));

    // The veil: dark over the whole frame but for its lines.
    const UiRect corner{0, 0, 200, 200};
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(countIn(page, frame, corner, testing::brighterThan(60)), 0u) << frame;
    EXPECT_GT(countIn(page, 0, UiRect{472, 308, 336, 28}, isTitleGreen), 500u);
    const UiRect revisionBand{0, 399, kWidth, 11};
    EXPECT_EQ(countIn(page, 0, revisionBand, testing::brighterThan(120)), 0u) << "no size";
    EXPECT_GT(countIn(page, 1, revisionBand, testing::brighterThan(120)), 50u);
    EXPECT_GT(countIn(page, 2, revisionBand, testing::brighterThan(120)), 100u);

    // The tooltips: amber outline along the top, text inside, nothing spilling towards the button.
    const UiRect boxes[] = {cost, widestCost, nearBox, shortBox};
    for (int i = 0; i < 4; ++i) {
        const UiRect& b = boxes[i];
        const int frame = 3 + i;
        EXPECT_GT(countIn(page, frame, UiRect{b.x + 4, b.y - 1, b.width - 8, 3}, isAmber),
                  static_cast<size_t>(0.8f * (b.width - 8)))
            << frame;
        EXPECT_GT(countIn(page, frame, b, testing::brighterThan(400)), 200u) << frame;
        EXPECT_EQ(spillBelow(page, frame, b), 0u) << frame;
    }
    const UiRect o = zoneChartOverlayRect(&client_);
    EXPECT_LE(cost.x + cost.width, o.x + o.width + 0.01f);
}

TEST_F(AcquiringZonePage, SteadyFramesOfTheTooltipAndTheVeilAllocateNothing) {
    client_.entities[0].x = -2500.0f;
    client_.entities[0].capacitor = client_.shipMaxima.maxCapacitor;
    client_.waypointSet = 1;
    client_.waypointZoneInstance = testing::kChartZoneInstance;
    client_.waypointPosition = {2500.0f, 2000.0f};
    ASSERT_EQ(blockerOf(&client_), "") << "the cost line, built in place";
    testing::pointMouseInto(&client_, zoneChartButtonRect(&client_, kChartPhaseJump));
    net.zoneActive = 0;
    net.status.layoutId = 7;
    net.status.layoutBytes = 41230;
    const auto frame = [&] {
        drawOverBackground([&] {
            drawAcquiringZone(&client_);
            drawPhaseJumpTooltip(&client_);
        });
    };
    for (int i = 0; i < 3; ++i)
        frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
