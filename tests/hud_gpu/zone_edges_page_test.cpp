// The zone's edges drawn at 1280 x 720 over the deep-space background and saved as
// zone_edges_page.png: an escort instance's red frame at its north-east corner, one wrap seam of
// an open zone, a corner of an open zone where both axes' seams cross, and a zone narrower than
// the view with both of its x seams on screen.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/nav/zone_edges.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The escort frame's red, drawn opaque.
bool isFrameRed(const testing::Pixel& p) {
    return p[0] > 200 && p[1] < 130 && p[2] < 110;
}
// The seam's purple (0.5, 0.24, 0.72) at 0.58 over a dark sky keeps its channel order.
bool isSeamPurple(const testing::Pixel& p) {
    return p[2] > 70 && p[2] > p[0] + 15 && p[0] > p[1] + 15;
}

class ZoneEdgesPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        saved_ = zoneBounds;
        enterFlight();
        // One unit a pixel, so the world points below are easy to find on the page.
        client_.cameraZoom = 1.5f;
        client_.escortCameraZoom = 1.5f;
    }
    void TearDown() override {
        zoneBounds = saved_;
        ScreenPageTest::TearDown();
    }
    // Draws the edges with the own ship (and so the view) at `at` and appends the frame.
    void capture(const ZoneBounds& bounds, bool escort, WorldPoint at, std::vector<uint8_t>& page) {
        zoneBounds = bounds;
        client_.escortInstance = escort ? 1 : 0;
        client_.entities[0].x = at.x;
        client_.entities[0].y = at.y;
        captureOverBackground([&] { drawZoneEdges(&client_); }, page);
    }
    // Rows of the column band [x0, x1) where a seam's dash lies, out of `rows` from `y0`.
    size_t litRows(const std::vector<uint8_t>& page, int frame, float x0, float x1, float y0,
                   int rows) const {
        size_t n = 0;
        for (int r = 0; r < rows; ++r)
            n += countIn(page, frame, UiRect{x0, y0 + r, x1 - x0, 1}, isSeamPurple) > 0 ? 1 : 0;
        return n;
    }
    ZoneBounds saved_{};
};

TEST_F(ZoneEdgesPage, DrawsTheFrameAndTheSeamsAndSavesThem) {
    std::vector<uint8_t> page;
    // Escort: the frame at ±2576; seen from (2300, -2300) its right edge is at x 916 and its top
    // edge at y 84.
    capture({2600, 2600, 1, 1}, true, {2300, -2300}, page);
    // An open zone seen from (2000, 0): the east seam at x 1240.
    capture({2600, 2600, 1, 1}, false, {2000, 0}, page);
    // From (-2300, 2400): the west seam at x 340 and the south seam at y 560.
    capture({2600, 2600, 1, 1}, false, {-2300, 2400}, page);
    // A zone 800 wide: both x seams, at 240 and 1040.
    capture({400, 2600, 1, 1}, false, {0, 0}, page);
    ASSERT_TRUE(savePage(ZONE_EDGES_PAGE, page));

    const UiRect whole{0, 0, kWidth, kHeight};
    // The frame: solid along its top and right edges, nothing outside it, no seam.
    EXPECT_GT(countIn(page, 0, UiRect{0, 83, 916, 3}, isFrameRed), 1500u) << "top edge";
    EXPECT_GT(countIn(page, 0, UiRect{914, 84, 4, 636}, isFrameRed), 1000u) << "right edge";
    EXPECT_EQ(countIn(page, 0, UiRect{920, 0, 360, kHeight}, isFrameRed), 0u) << "east of it";
    EXPECT_EQ(countIn(page, 0, UiRect{0, 0, kWidth, 80}, isFrameRed), 0u) << "north of it";
    EXPECT_LT(countIn(page, 0, whole, isSeamPurple), 20u) << "no seam in an escort instance";

    // One seam: 21 of every 44 rows lit, the first dash from the top of the screen.
    EXPECT_NEAR(static_cast<double>(litRows(page, 1, 1238, 1243, 0, 440)), 210.0, 12.0);
    EXPECT_EQ(litRows(page, 1, 1238, 1243, 2, 18), 18u) << "the first dash";
    EXPECT_EQ(litRows(page, 1, 1238, 1243, 24, 18), 0u) << "the first gap";
    EXPECT_LT(countIn(page, 1, UiRect{0, 0, 1230, kHeight}, isSeamPurple), 20u) << "one seam";
    EXPECT_EQ(countIn(page, 1, whole, isFrameRed), 0u) << "no frame in an open zone";

    // The corner: a vertical and a horizontal seam.
    EXPECT_GT(litRows(page, 2, 338, 343, 0, kHeight), 300u) << "west seam";
    EXPECT_GT(countIn(page, 2, UiRect{0, 558, kWidth, 5}, isSeamPurple), 1000u) << "south seam";

    // Both seams of the narrow axis, and none between them.
    EXPECT_GT(litRows(page, 3, 238, 243, 0, kHeight), 300u) << "west seam";
    EXPECT_GT(litRows(page, 3, 1038, 1043, 0, kHeight), 300u) << "east seam";
    EXPECT_LT(countIn(page, 3, UiRect{250, 0, 780, kHeight}, isSeamPurple), 20u) << "between";
}

}  // namespace
}  // namespace halcyra
