/*
 * Checks the drawing helpers by what they leave in the client's text overlay. Each test calls
 * helpers with the client, then reads the queued texts or shapes in the order of the calls;
 * nothing is flushed, so no canvas is needed. The overlay's label flags act while a helper runs,
 * so a test sets them before the call they are meant for.
 */
#include "render/ui/text_helpers.h"

#include <gtest/gtest.h>

#include "client/game_client.h"

namespace halcyra {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

class TextHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A height of 1080 gives the scale of 1.5 and size class 1 expected below, and the width
        // bounds the room for labels.
        client_.clientWidth = 1920;
        client_.clientHeight = 1080;
    }
    TextOverlay& overlay() { return client_.textOverlay; }
    GameClient client_;
};

TEST_F(TextHelpersTest, TextInAFractionOfARect) {
    drawTextInRect(&client_, "cargo 12 kt", {100, 200, 400, 100}, {0, 0, 1, 1},
                   TextStyle::Regular14, kWhite, TextAlign::Centre, false);
    // The second rectangle holds fractions of the first: x is 100 + 0.25 * 400 = 200, y is 200 +
    // 0.5 * 100 = 250, and the size is 200 by 25.
    drawTextInRect(&client_, "hold", {100, 200, 400, 100}, {0.25f, 0.5f, 0.5f, 0.25f},
                   TextStyle::Regular14, kWhite, TextAlign::Leading, true);
    drawTextInRect(&client_, "none", {100, 200, 400, 100}, {0.25f, 0.5f, 0, 0.25f},
                   TextStyle::Regular14, kWhite, TextAlign::Leading, false);
    overlay().uppercaseLabels = true;
    drawTextInRect(&client_, "cargo 12 kt", {0, 0, 10, 10}, {0, 0, 1, 1}, TextStyle::Regular14,
                   kWhite, TextAlign::Leading, false);
    // Cleared before the queue is read, so the capitals must have been made at queueing time. The
    // unit after the number keeps its lower case.
    overlay().uppercaseLabels = false;
    const auto& t = overlay().queuedTexts();
    ASSERT_EQ(t.size(), 3u);  // the zero-width fraction queues nothing
    EXPECT_EQ(t[0].rect.x, 100.0f);
    EXPECT_EQ(t[0].rect.width, 400.0f);
    EXPECT_FLOAT_EQ(t[0].scale, 1.5f);  // 1080 / 720
    EXPECT_EQ(t[0].text, "cargo 12 kt");
    EXPECT_EQ(t[1].rect.x, 200.0f);
    EXPECT_EQ(t[1].rect.y, 250.0f);
    EXPECT_EQ(t[1].rect.width, 200.0f);
    EXPECT_EQ(t[1].rect.height, 25.0f);
    EXPECT_TRUE(t[1].wrap);
    EXPECT_EQ(t[2].text, "CARGO 12 kt");
}

TEST_F(TextHelpersTest, RingGaugeClampsItsFraction) {
    // 1.3 is drawn as 1 and -0.2 as 0. A ring of fraction 0 is not queued, which leaves the second
    // gauge with its grey track only. The track is 4 + 2 * 1.5 = 7 wide, so it shows beside the
    // ring.
    drawRingGauge(&client_, {50, 50}, 20, 4, 1.3f, kWhite, kGrey);
    drawRingGauge(&client_, {50, 50}, 20, 4, -0.2f, kWhite, kGrey);
    const auto& s = overlay().queuedShapes();
    ASSERT_EQ(s.size(), 3u);  // track + whole ring, then the track alone
    EXPECT_FLOAT_EQ(s[0].strokeWidth, 4 + 2 * 1.5f);
    EXPECT_FLOAT_EQ(s[0].fraction, 1.0f);
    EXPECT_FLOAT_EQ(s[1].fraction, 1.0f);
    EXPECT_FLOAT_EQ(s[1].strokeWidth, 4.0f);
    EXPECT_EQ(s[1].colour.r, 1.0f);
    EXPECT_EQ(s[2].colour.r, 0.5f);
}

TEST_F(TextHelpersTest, OutlinesAndPolygons) {
    drawRectOutline2D(&client_, {10, 20, 30, 40}, kWhite, 0.0f);  // stroke 0 fills
    drawLine2D(&client_, {0, 0}, {5, 5}, 2, kWhite);
    // The two circle helpers take stroke and colour in opposite order but must queue the same
    // radius and stroke.
    drawCircle2D(&client_, {3, 4}, 5, kWhite, 1.0f);
    drawOverlayCircle(&client_, {3, 4}, 5, 1.0f, kWhite);
    const auto& s = overlay().queuedShapes();
    ASSERT_EQ(s.size(), 4u);
    ASSERT_EQ(s[0].points.size(), 4u);
    // Corner 2 lies opposite the origin of the rectangle: 10 + 30 and 20 + 40.
    EXPECT_EQ(s[0].points[2].x, 40.0f);
    EXPECT_EQ(s[0].points[2].y, 60.0f);
    EXPECT_LE(s[0].strokeWidth, 0.0f);
    EXPECT_EQ(s[1].points.size(), 2u);
    EXPECT_EQ(s[2].radius, s[3].radius);
    EXPECT_EQ(s[2].strokeWidth, s[3].strokeWidth);
}

TEST_F(TextHelpersTest, ScaledLabelsInBothModes) {
    overlay().stationLabels = true;
    drawScaledLabel(&client_, "NEXUS", {100, 100}, 3.0f, kWhite);   // z = 2.5: style 0
    drawScaledLabel(&client_, "NEXUS", {100, 100}, 1.2f, kWhite);   // z = 1.0: style 4
    // Only 1920 - 1915 = 5 pixels are left here, yet the label gets a width of 40. The last label
    // has 1920 - 100 = 1820 and takes all of it.
    drawScaledLabel(&client_, "NEXUS", {1915, 100}, 1.2f, kWhite);  // near the right edge
    overlay().stationLabels = false;
    drawScaledLabel(&client_, "BEACON", {100, 100}, 2.0f, kWhite);
    const auto& t = overlay().queuedTexts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].style, TextStyle::Bold26);
    EXPECT_EQ(t[0].sizeClass, 1);  // letterbox height 1080: factor 1.5
    EXPECT_FLOAT_EQ(t[0].rect.height, 1.55f * 26 * 1.5f);
    EXPECT_EQ(t[1].style, TextStyle::Semibold14);
    EXPECT_FLOAT_EQ(t[2].rect.width, 40.0f);
    EXPECT_EQ(t[3].style, TextStyle::Regular12);
    EXPECT_FLOAT_EQ(t[3].scale, 1.6f);
    EXPECT_FLOAT_EQ(t[3].rect.width, 1820.0f);
    EXPECT_FLOAT_EQ(t[3].rect.height, 12 * 1.6f * 1.45f);
}

}  // namespace
}  // namespace halcyra
