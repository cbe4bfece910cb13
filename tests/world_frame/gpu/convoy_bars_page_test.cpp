// The convoy HUD's bar widgets drawn at 1280 x 720 and saved as convoy_bars_page.png for people
// to look at.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/convoy_bars.h"
#include "render/ui/text_helpers.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The bars need no pictures: the texture catalogue is not loaded.
class ConvoyBarsPage : public testing::OverlayClientTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        OverlayClientTest::SetUp();
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
    }
};

TEST_F(ConvoyBarsPage, DrawsTheStatAndProgressBarsAndSavesThem) {
    clear(0.03f, 0.05f, 0.09f);
    const Color shield{0.3f, 0.75f, 1.0f, 1.0f};
    const Color hull{1.0f, 0.6f, 0.2f, 1.0f};
    const Color frame{0.35f, 0.55f, 0.75f, 1.0f};
    const UiRect panel{60, 60, 420, 260};
    drawRectOutline2D(&client_, panel, frame, 1.5f);
    drawTextInRect(&client_, "FREIGHTER", panel, {0.055f, 0.05f, 0.89f, 0.15f},
                   TextStyle::Semibold14, frame, TextAlign::Leading, false);
    drawConvoyStatBar(&client_, panel, "SHIELD", 79.2f, 120.0f, 0.25f, shield);
    drawConvoyStatBar(&client_, panel, "HULL", 30.0f, 100.0f, 0.46f, hull);
    drawConvoyStatBar(&client_, panel, "CARGO", 0.6f, 0.0f, 0.67f, shield);

    // Progress bars: the first pair, then the fallback pair healthy, worn, critical and empty.
    const float values[5][4] = {
        {60, 100, 0, 0}, {0, 0, 80, 100}, {0, 0, 40, 100}, {0, 0, 10, 100}, {0, 0, 0, 100}};
    for (int i = 0; i < 5; ++i)
        drawEscortProgressBar(&client_, {800.0f, 100.0f + 50.0f * static_cast<float>(i)},
                              values[i][0], values[i][1], values[i][2], values[i][3], 240.0f);
    flushAllLayers(&client_);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(readFrame(rgba));
    ASSERT_TRUE(savePage(CONVOY_BARS_PAGE, rgba));

    // The first progress bar's highlight is the primary blue, 60 % of the way along.
    const auto lit = pixel(680 + 100, 100);
    EXPECT_LT(lit[0], 60);
    EXPECT_GT(lit[2], 200);
    const auto track = pixel(680 + 200, 103);
    EXPECT_LT(track[2], 60) << "the unfilled track is dark";
    // The critical bar is red, the worn one orange.
    EXPECT_GT(pixel(680 + 10, 250)[0], 200);
    EXPECT_LT(pixel(680 + 10, 250)[1], 60);
    EXPECT_GT(pixel(680 + 10, 200)[1], 120);
    // The hull bar's fill tints the panel where the shield bar's empty part stays dark.
    const auto hullFill = pixel(static_cast<int>(panel.x + 0.1f * panel.width),
                                static_cast<int>(panel.y + 0.5f * panel.height));
    const auto hullEmpty = pixel(static_cast<int>(panel.x + 0.8f * panel.width),
                                 static_cast<int>(panel.y + 0.5f * panel.height));
    EXPECT_GT(hullFill[0], hullEmpty[0] + 20);
}

}  // namespace
}  // namespace halcyra
