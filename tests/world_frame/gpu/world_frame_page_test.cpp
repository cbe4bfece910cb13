// A generated zone in flight drawn by the frame composer at 1280 x 720 and saved as
// world_frame_page.png for people to look at; and the same busy frame, once warm, takes nothing
// from the heap.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/frame_composer.h"
#include "render/geometry_batch.h"
#include "render/sensor_scope.h"
#include "render/texture_catalog.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/gpu_fixture.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class WorldFramePage : public testing::GpuClientTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GpuClientTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(client_.textOverlay.attachToSwapChain(client_.device, window_));
        ASSERT_TRUE(loadTextureCatalog(&client_, HALCYRA_ASSETS_DIR)) << client_.startupError;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
    }
    void TearDown() override {
        releaseFrozenFrame(&client_);
        client_.textOverlay.releaseTarget();
        GpuClientTest::TearDown();
    }
};

TEST_F(WorldFramePage, DrawsAZoneInFlightAndSavesIt) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    ASSERT_TRUE(platform::readTargetPixels(client_.device, 0, 0, kWidth, kHeight, rgba.data()));
    ASSERT_TRUE(platform::savePixelsPng(WORLD_FRAME_PAGE, rgba.data(), kWidth, kHeight));

    // Not a black or empty picture: the background and the world's marks vary across it.
    size_t lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        lit += (rgba[i] + rgba[i + 1] + rgba[i + 2]) > 60;
    EXPECT_GT(lit, static_cast<size_t>(kWidth) * kHeight / 20);
    // The scope's own-ship mark lies at its centre.
    const ScopeGeometry scope = scopeGeometry(&client_);
    const auto centre = pixel(static_cast<int>(scope.centre.x), static_cast<int>(scope.centre.y));
    EXPECT_GT(centre[2], 120);
}

TEST_F(WorldFramePage, ABusyFrameAllocatesNothingOnceWarm) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, true)) << client_.startupError;
    for (int frame = 0; frame < 3; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        drawFrame(&client_, false);
        flushAllLayers(&client_);
    }
    const int64_t before = testing::heapAllocations();
    for (int frame = 0; frame < 3; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        drawFrame(&client_, false);
        flushAllLayers(&client_);
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
