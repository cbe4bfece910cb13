// The overlay on a real GL device: what a flush composites, and what it leaves alone.
#include <gtest/gtest.h>

#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/kit/text_overlay.h"
#include "render/pictures/geometry_batch.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

using OverlayGpuTest = testing::OverlayClientTest<64, 48>;

TEST_F(OverlayGpuTest, AFlushCompositesItsShapesOverTheTarget) {
    clear(0.0f, 0.0f, 1.0f);
    client_.textOverlay.addCircle(16, 16, 8, 0, Color{1, 0, 0, 1});
    client_.textOverlay.addCircle(48, 32, 8, 0, Color{0, 1, 0, 0.5f});
    EXPECT_TRUE(client_.textOverlay.flush());
    EXPECT_TRUE(client_.textOverlay.queuedShapes().empty());
    EXPECT_TRUE(testing::near(pixel(16, 16), 255, 0, 0));
    EXPECT_TRUE(testing::near(pixel(48, 32), 0, 128, 128, 3));  // half over blue
    EXPECT_TRUE(testing::near(pixel(32, 40), 0, 0, 255));       // untouched
    // The composite restored the blend state the pipelines rely on.
    EXPECT_EQ(platform::blendMode(client_.device), platform::BlendMode::Opaque);
}

TEST_F(OverlayGpuTest, OnlyTheDirtyRectangleIsComposited) {
    clear(0.0f, 0.0f, 0.0f);
    client_.textOverlay.addCircle(12, 12, 6, 0, Color{1, 1, 1, 1});
    client_.textOverlay.flush();
    EXPECT_TRUE(testing::near(pixel(12, 12), 255, 255, 255));
    // A later flush elsewhere must not bring the first circle back over a cleared target.
    clear(0.0f, 0.0f, 0.0f);
    client_.textOverlay.addCircle(50, 36, 6, 0, Color{1, 1, 1, 1});
    client_.textOverlay.flush();
    EXPECT_TRUE(testing::near(pixel(50, 36), 255, 255, 255));
    EXPECT_TRUE(testing::near(pixel(12, 12), 0, 0, 0));
}

// Shapes well inside a circle clip skip it, yet one that reaches past its rim is still cut there,
// and nested clips still cut a shape that lies inside the outer one only.
TEST_F(OverlayGpuTest, CircleClipsStillCutWhatCrossesThem) {
    clear(0.0f, 0.0f, 0.0f);
    TextOverlay& o = client_.textOverlay;
    o.pushCircleClip(20, 24, 14);
    o.addCircle(20, 24, 3, 0, Color{1, 1, 1, 1});     // well inside
    o.addLine(20, 24, 60, 24, 4, Color{0, 1, 0, 1});  // crosses the rim
    o.pushCircleClip(20, 24, 6);
    o.addCircle(24, 24, 5, 0, Color{1, 0, 0, 1});  // inside the outer clip only
    o.popClip();
    o.popClip();
    o.addCircle(50, 24, 3, 0, Color{0, 0, 1, 1});  // no clip open
    EXPECT_TRUE(o.flush());
    EXPECT_TRUE(testing::near(pixel(30, 24), 0, 255, 0));  // the line inside the rim
    EXPECT_TRUE(testing::near(pixel(40, 24), 0, 0, 0));    // and cut beyond it
    EXPECT_TRUE(testing::near(pixel(24, 24), 255, 0, 0));  // the red disc inside both clips
    EXPECT_TRUE(testing::near(pixel(28, 24), 0, 255, 0));  // cut by the inner clip
    EXPECT_TRUE(testing::near(pixel(50, 24), 0, 0, 255));
}

TEST_F(OverlayGpuTest, TrianglesLieUnderTheOverlayOfTheirLayer) {
    clear(0.0f, 0.0f, 0.0f);
    client_.textOverlay.addCircle(32, 24, 10, 0, Color{1, 0, 0, 1});
    drawFilledRect(&client_, {0, 0}, 64, 48, Color{0, 0, 1, 1});
    flushAllLayers(&client_);
    EXPECT_TRUE(testing::near(pixel(32, 24), 255, 0, 0));
    EXPECT_TRUE(testing::near(pixel(2, 2), 0, 0, 255));
}

TEST_F(OverlayGpuTest, TextIsDrawnOnTheTarget) {
    clear(0.0f, 0.0f, 0.0f);
    client_.textOverlay.addText("MMM", {0, 0, 64, 48}, TextStyle::Bold26, TextAlign::Centre,
                                Color{1, 1, 1, 1}, 1.0f, false);
    client_.textOverlay.flush();
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixel(x, y)[0] > 200) ++lit;
    EXPECT_GT(lit, 40);
}

TEST_F(OverlayGpuTest, RetargetFollowsTheWindowSize) {
    EXPECT_TRUE(client_.textOverlay.retarget(window_));
    EXPECT_EQ(platform::textTargetWidth(client_.textOverlay.target()), kWidth);
    client_.textOverlay.releaseTarget();
    EXPECT_FALSE(client_.textOverlay.initialised());
    // Without a target the queue waits.
    client_.textOverlay.addCircle(1, 1, 1, 0, Color{1, 1, 1, 1});
    EXPECT_TRUE(client_.textOverlay.flush());
    EXPECT_EQ(client_.textOverlay.queuedShapes().size(), 1u);
    EXPECT_TRUE(resizeMainTarget(&client_));  // binds again and retargets
    EXPECT_TRUE(client_.textOverlay.initialised());
}

}  // namespace
}  // namespace halcyra
