// The finished escort run's picture: kept from the back buffer, copied back the right way up and
// unchanged, and dropped once the window no longer has its size.
#include "render/frozen_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/draw_target.h"
#include "render/pictures/geometry_batch.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

class FrozenFrame : public testing::GpuClientTest<320, 180> {
protected:
    void TearDown() override {
        releaseFrozenFrame(&client_);
        GpuClientTest::TearDown();
    }

    // Dark blue with a red block in the top-left corner and a green one in the bottom right, so a
    // picture turned over or shifted reads differently.
    void drawMarkedFrame() {
        ASSERT_TRUE(bindDrawTarget(&client_));
        platform::clearTarget(client_.device, 0.0f, 0.0f, 0.5f, 1.0f);
        client_.geometryBatch.clear();
        drawFilledRect(&client_, {0.0f, 0.0f}, 40.0f, 30.0f, Color{1.0f, 0.0f, 0.0f, 1.0f});
        drawFilledRect(&client_, {280.0f, 150.0f}, 40.0f, 30.0f, Color{0.0f, 1.0f, 0.0f, 1.0f});
        flushGeometryBatch(&client_);
    }
};

TEST_F(FrozenFrame, ComesBackTheRightWayUp) {
    drawMarkedFrame();
    captureFrozenFrame(&client_);
    ASSERT_NE(client_.frozenFrame, nullptr);

    platform::clearTarget(client_.device, 0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(restoreFrozenFrame(&client_));
    const struct {
        int x, y;
        std::array<uint8_t, 4> rgba;
    } probes[] = {
        {5, 5, {255, 0, 0, 255}},
        {314, 174, {0, 255, 0, 255}},
        {160, 90, {0, 0, 128, 255}},
        {5, 174, {0, 0, 128, 255}},
    };
    for (const auto& p : probes) {
        const auto got = pixel(p.x, p.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], p.rgba[i], 1) << "at " << p.x << "," << p.y << " channel " << i;
    }
    EXPECT_NE(client_.frozenFrame, nullptr) << "the picture stays held for the next frame";
}

TEST_F(FrozenFrame, NoneHeldOrAnotherWindowSizeDrawsInFull) {
    EXPECT_FALSE(restoreFrozenFrame(&client_));

    drawMarkedFrame();
    captureFrozenFrame(&client_);
    ASSERT_NE(client_.frozenFrame, nullptr);
    client_.clientWidth = 400;  // the window was resized since
    EXPECT_FALSE(restoreFrozenFrame(&client_));
    EXPECT_EQ(client_.frozenFrame, nullptr);
    client_.clientWidth = kWidth;
}

}  // namespace
}  // namespace halcyra
