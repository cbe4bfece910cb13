// The zone chart's "Set heading" popup drawn at 1280 x 720 over the deep-space background and
// saved as set_heading_popup_page.png: fresh, hovered, pushed in at the map's bottom-right corner,
// half faded at 10.2 s, disabled while docked, and gone at 10.4 s.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The outline's cyan (0.35, 1, 1).
bool isOutlineCyan(const testing::Pixel& p) {
    return p[1] > 150 && p[2] > 150 && p[0] < p[1] - 60;
}

class SetHeadingPopupPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterChartSurfaceSystem(client_);
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
        client_.clientClock = 100.0f;
    }
    // A popup picked at map fractions (fx, fy) `age` seconds ago, drawn as one frame.
    UiRect capture(float fx, float fy, float age, std::vector<uint8_t>& page) {
        HeadingPopup& popup = client_.headingPopup;
        popup.shown = 1;
        popup.pressed = 0;
        popup.headingDegrees = 247;
        popup.pickFx = fx;
        popup.pickFy = fy;
        popup.pickTime = client_.clientClock - age;
        popup.zoneInstance = testing::kChartZoneInstance;
        const UiRect r = setHeadingButtonRect(&client_);
        captureOverBackground([&] { drawSetHeadingButton(&client_); }, page);
        return r;
    }
    // The outline's pixels along the rectangle's top edge.
    size_t outlineAlongTop(const std::vector<uint8_t>& page, int frame, const UiRect& r) const {
        return countIn(page, frame, UiRect{r.x + 4, r.y - 1, r.width - 8, 3}, isOutlineCyan);
    }
};

TEST_F(SetHeadingPopupPage, DrawsThePopupInEachStateAndSavesThem) {
    std::vector<uint8_t> page;
    const UiRect fresh = capture(0.3f, 0.4f, 1.0f, page);
    testing::pointMouseInto(&client_, fresh);
    const UiRect hovered = capture(0.3f, 0.4f, 1.0f, page);
    client_.mouseX = client_.mouseY = -100;
    const UiRect corner = capture(1.0f, 1.0f, 1.0f, page);
    const UiRect fading = capture(0.3f, 0.4f, 10.2f, page);
    client_.docked = 1;
    const UiRect disabled = capture(0.3f, 0.4f, 1.0f, page);
    client_.docked = 0;
    const UiRect gone = capture(0.3f, 0.4f, 10.4f, page);
    ASSERT_TRUE(savePage(SET_HEADING_POPUP_PAGE, page));

    const ChartMapRect m = zoneChartMapRect(&client_);
    EXPECT_GT(fresh.width, 0.1f * m.w) << "the label was measured";
    EXPECT_NEAR(corner.x + corner.width, m.x + m.w, 0.01f);
    EXPECT_NEAR(corner.y + corner.height, m.y + m.h, 0.01f);
    const size_t full = outlineAlongTop(page, 0, fresh);
    EXPECT_GT(full, static_cast<size_t>(0.8f * (fresh.width - 8)));
    EXPECT_GT(outlineAlongTop(page, 1, hovered), full / 2);
    EXPECT_GT(outlineAlongTop(page, 2, corner), full / 2);
    EXPECT_LT(outlineAlongTop(page, 3, fading), full / 4) << "half faded, darker than the cyan";
    EXPECT_GT(countIn(page, 3, fading, testing::brighterThan(120)), 20u) << "but still drawn";
    EXPECT_GT(outlineAlongTop(page, 4, disabled), full / 2);
    EXPECT_EQ(outlineAlongTop(page, 5, gone), 0u);
    EXPECT_EQ(client_.headingPopup.shown, 0) << "an aged popup is hidden";
}

}  // namespace
}  // namespace halcyra
