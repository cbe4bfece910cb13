/*
 * Takes the companion window through one lifetime on the GPU fixture: open, live view texture
 * made, reused, resized, drawn into, refused and released. The fixture supplies a fixed monitor
 * layout before the window opens and closes it afterwards. The test runs as a single sequence, so
 * each step starts from the state the previous one left.
 */
#include <gtest/gtest.h>

#include "platform/gpu/gpu_device.h"
#include "shell/companion/companion_display.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

class CompanionTargets : public testing::GpuClientTest<640, 360> {
protected:
    void SetUp() override {
        GpuClientTest::SetUp();
        // Set before the window opens so the layout does not depend on the machine: the second
        // monitor begins at x 1920, where the first ends, and both work areas are 40 shorter than
        // their monitors.
        client_.companion.monitorQuery = [](const GameClient*) {
            MonitorList list;
            list.monitors.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
            list.monitors.push_back({{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}});
            return list;
        };
    }
    void TearDown() override {
        // Comes before the base TearDown, while client_ is still set up. A test that ran to its
        // end has closed the window already, so a second close must be harmless.
        closeCompanionWindow(&client_, false);
        GpuClientTest::TearDown();
    }
};

TEST_F(CompanionTargets, WindowOverlayAndLiveViewFollowTheirSizes) {
    ASSERT_TRUE(openCompanionWindow(&client_));
    CompanionDisplay& companion = client_.companion;
    EXPECT_TRUE(companion.windowOverlay.initialised());
    EXPECT_TRUE(resizeCompanionTarget(&client_));
    EXPECT_EQ(companion.clientWidth, 1280);
    EXPECT_EQ(companion.clientHeight, 800);

    ASSERT_TRUE(prepareLiveViewTarget(&client_, 320, 180));
    platform::GpuRenderTexture* first = companion.liveView;
    EXPECT_TRUE(prepareLiveViewTarget(&client_, 320, 180));
    EXPECT_EQ(companion.liveView, first);  // the same size keeps the texture
    ASSERT_TRUE(prepareLiveViewTarget(&client_, 400, 300));
    EXPECT_EQ(platform::textureWidth(platform::renderTextureColour(companion.liveView)), 400);
    EXPECT_EQ(companion.liveViewWidth, 400u);
    EXPECT_TRUE(companion.liveViewOverlay.initialised());

    // The frame can be drawn into the texture: a clear there reads back.
    ASSERT_TRUE(platform::bindRenderTexture(client_.device, companion.liveView));
    clear(0.0f, 1.0f, 0.0f);
    const std::array<uint8_t, 4> p = pixel(10, 10);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[0], 0);

    // A zero width is refused and also drops the 400 by 300 texture, so no stale target is left
    // behind.
    EXPECT_FALSE(prepareLiveViewTarget(&client_, 0, 180));
    EXPECT_EQ(companion.liveView, nullptr);
    EXPECT_EQ(companion.liveViewWidth, 0u);

    closeCompanionWindow(&client_, false);
    EXPECT_FALSE(companion.windowOverlay.initialised());
    EXPECT_EQ(companion.liveView, nullptr);
    EXPECT_TRUE(companion.companionWanted);
}

}  // namespace
}  // namespace halcyra
