// What a finished escort run leaves on screen (its result panel and return request, the picture
// frozen under them, the convoy the camera followed, the route's midway bases) is let go
// wherever the session moves on: a fresh world, the front end, the space crawl.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "shell/world_reset.h"
#include "sim/commands/front_end_entry.h"
#include "sim/events/mode_results.h"
#include "sim/events/network_step.h"
#include "tests/support/gpu_fixture.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

class MissionEndReset : public testing::GpuClientTest<320, 180> {
protected:
    // The state a delivered run leaves: the result panel up, the return asked for, the frame
    // frozen behind it and the convoy still followed.
    void finishRun() {
        client_.missionResultOpen = 1;
        client_.returnRequested = 1;
        const std::array<uint8_t, 4> pixel = {10, 20, 30, 255};
        const platform::TextureLevel level{1, 1, pixel.data()};
        client_.frozenFrame = platform::createTexture(client_.device, {&level, 1}, nullptr);
        ASSERT_NE(client_.frozenFrame, nullptr);
        client_.escortFollowActive = 1;
        client_.escortFollowPoint = {900.0f, -40.0f};
        client_.freighterHitFlash = 0.3f;
        client_.midwayBasePoints = {{-8000.0f, 0.0f}, {8000.0f, 0.0f}};
    }
};

TEST_F(MissionEndReset, EveryWayOnFromTheRunLetsItsScreenGo) {
    struct Case {
        const char* name;
        void (*moveOn)(GameClient*);
    };
    const Case cases[] = {
        {"the link interruption reset itself", resetLinkInterruptState},
        {"a fresh local world", resetWorld},
        {"the front end", [](GameClient* c) { enterFrontEnd(c, false); }},
        {"the space crawl deployed",
         [](GameClient* c) {
             ModeResultMessage result{};
             result[12] = kModeSpaceCrawl;
             result[13] = 1;  // accepted
             testing::NetworkClientAccess::state(c->network).modeResults.push_back(result);
             applyModeResults(c);
         }},
    };
    for (const Case& c : cases) {
        finishRun();
        c.moveOn(&client_);
        EXPECT_EQ(client_.missionResultOpen, 0) << c.name;
        EXPECT_EQ(client_.returnRequested, 0) << c.name;
        EXPECT_EQ(client_.frozenFrame, nullptr) << c.name;
        EXPECT_EQ(client_.escortFollowActive, 0) << c.name;
        EXPECT_EQ(client_.freighterHitFlash, 0.0f) << c.name;
        EXPECT_TRUE(client_.midwayBasePoints.empty()) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
