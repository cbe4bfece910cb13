// A generated zone in flight drawn by the frame composer at 1280 x 720 and saved as
// world_frame_page.png for people to look at; and the same busy frame, once warm, takes nothing
// from the heap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "platform/text/text_canvas.h"
#include "render/camera.h"
#include "render/frame_composer.h"
#include "render/frozen_frame.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/sensor_scope.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_markers.h"
#include "rules/hull_shapes.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class WorldFramePage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
    }
    void TearDown() override {
        releaseFrozenFrame(&client_);
        ScreenPageTest::TearDown();
    }
};

TEST_F(WorldFramePage, DrawsAZoneInFlightAndSavesIt) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(readFrame(rgba));
    ASSERT_TRUE(savePage(WORLD_FRAME_PAGE, rgba));

    // Not a black or empty picture: the background and the world's marks vary across it.
    EXPECT_GT(countIn(rgba, 0, kFrameRect, testing::brighterThan(60)),
              static_cast<size_t>(kWidth) * kHeight / 20);
    // The scope's own-ship mark lies at its centre.
    const ScopeGeometry scope = scopeGeometry(&client_);
    const auto centre = pixel(static_cast<int>(scope.centre.x), static_cast<int>(scope.centre.y));
    EXPECT_GT(centre[2], 120);
}

// Another pilot of the zone as the snapshot carries it: alive, in view, with a hull class and
// the seconds of orientation it has left.
ZonePilot trainingPilot(int32_t zone, WorldPoint at, float orientationSeconds) {
    ZonePilot record{};
    auto put = [&](size_t offset, const void* value) { std::memcpy(&record[offset], value, 4); };
    put(2, &orientationSeconds);
    const uint32_t id = 4401;
    put(kZonePilotIdOffset, &id);
    put(kZonePilotXOffset, &at.x);
    put(kZonePilotYOffset, &at.y);
    const float heading = 2.4f;
    put(kZonePilotHeadingOffset, &heading);
    const uint32_t zoneNumber = static_cast<uint32_t>(zone);
    put(kZonePilotZoneNumberOffset, &zoneNumber);
    record[kZonePilotFlagsOffset] = 1;
    record[kZonePilotHullClassOffset] = 3;
    return record;
}

// In the training grounds with a waypoint and a shaded zone region: both ships' orientation
// rings, the waypoint pointer on the scope with its name and distance, the region's triangles
// and its caption.
TEST_F(WorldFramePage, DrawsTheTrainingGroundsMarksAndTheWaypointAndSavesThem) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    client_.trainingArenaActive = 1;
    client_.arenaOrientationSeconds = 6.3f;
    auto& net = testing::NetworkClientAccess::state(client_.network);
    net.zonePilots = {trainingPilot(currentZoneId(&client_), {-420.0f, -160.0f}, 3.2f)};
    client_.waypointSet = 1;
    client_.waypointZoneInstance = client_.zoneInstanceId;
    client_.waypointPosition = {2600.0f, -1900.0f};
    client_.waypointName = "RELAY BEACON";
    client_.zoneRegionKey.zoneId = currentZoneId(&client_);
    client_.zoneRegionTriangles = {{{{-900, 500}, {300, 700}, {-500, 1300}}},
                                   {{{300, 700}, {900, 1400}, {-500, 1300}}}};
    client_.zoneRegionOutline = {{{{-900, 500}, {300, 700}}}, {{{300, 700}, {900, 1400}}}};
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(readFrame(rgba));
    ASSERT_TRUE(savePage(WORLD_FRAME_TRAINING_PAGE, rgba));

    // The own ship's amber ring passes straight right of it.
    const Vec2 own = worldToScreen(&client_, {client_.entities[0].x, client_.entities[0].y});
    const float r =
        (hullClassRadius(client_.activeShipClass) + 25.0f) * pixelsPerWorldUnit(&client_);
    const auto ring =
        pixel(static_cast<int>(std::lround(own.x + r)), static_cast<int>(std::lround(own.y)));
    EXPECT_GT(ring[0], 180);
    EXPECT_GT(ring[0], ring[2] + 60);
    // The pointer's green body lies on the scope rim toward the waypoint (up and right).
    const ScopeGeometry scope = scopeGeometry(&client_);
    const Vec2 o = scopeOffset(scope, client_.waypointPosition);
    const float length = std::sqrt(o.x * o.x + o.y * o.y);
    const float w = scope.rect.width;
    const Vec2 body{scope.centre.x + 0.51f * w * o.x / length,
                    scope.centre.y + 0.51f * w * o.y / length};
    const auto pointer = pixel(static_cast<int>(body.x), static_cast<int>(body.y));
    EXPECT_GT(pointer[1], pointer[0]);
    EXPECT_GT(pointer[1], pointer[2]);
}

// An escort run: the midway bases on the scope and the freighter's shield flash.
TEST_F(WorldFramePage, DrawsTheEscortFreighterAndMidwayBasesAndSavesThem) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    client_.escortInstance = 1;
    client_.escortFollowActive = 1;
    client_.escortFollowPoint = {380.0f, 160.0f};
    client_.midwayBasePoints = {{-2600.0f, 900.0f}, {2400.0f, -700.0f}};
    client_.freighterHitFlash = 0.4f;
    auto& net = testing::NetworkClientAccess::state(client_.network);
    net.escortMissionPresent = 1;
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(readFrame(rgba));
    ASSERT_TRUE(savePage(WORLD_FRAME_ESCORT_PAGE, rgba));

    // Without the flash the freighter's surroundings are darker.
    client_.freighterHitFlash = 0.0f;
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    std::vector<uint8_t> plain;
    EXPECT_TRUE(readFrame(plain));
    const Vec2 at = worldToScreen(&client_, client_.escortFollowPoint);
    long flashed = 0, unflashed = 0;
    for (int dy = -60; dy <= 60; dy += 4) {
        for (int dx = -60; dx <= 60; dx += 4) {
            const size_t i =
                (static_cast<size_t>(at.y + dy) * kWidth + static_cast<size_t>(at.x + dx)) * 4;
            flashed += rgba[i] + rgba[i + 1] + rgba[i + 2];
            unflashed += plain[i] + plain[i + 1] + plain[i + 2];
        }
    }
    EXPECT_GT(flashed, unflashed);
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
