// The escort freighter's track: it snaps to a status far from it, eases toward a near one ahead
// along the status's velocity, and turns its heading only while it moves.
#include "sim/missions/freighter_track.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/game_client.h"
#include "net/messages/escort_mission_status.h"
#include "rules/byte_codec.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::NetworkClientAccess;

class FreighterTracking : public ::testing::Test {
protected:
    void SetUp() override { client_.escortMode = 1; }

    void status(uint32_t sequence, float x, float y, float vx, float vy) {
        auto& net = NetworkClientAccess::state(client_.network);
        net.escortMissionPresent = 1;
        std::span<uint8_t> m(net.escortMission);
        ByteWriter(m.subspan(8)).u32(sequence);
        m[kEscortMissionPhaseAt] = kEscortPhaseRunning;
        ByteWriter w(m.subspan(kEscortMissionFreighterAt));
        w.f32(x);
        w.f32(y);
        w.f32(vx);
        w.f32(vy);
    }

    GameClient client_;
};

TEST_F(FreighterTracking, SnapsToTheFirstAndToAFarStatusAndEasesTowardANearOne) {
    status(1, 1000.0f, 500.0f, 0.0f, 0.0f);
    trackFreighter(&client_, 0.0f);
    const FreighterTrack& t = client_.freighterTrack;
    ASSERT_TRUE(t.valid);
    EXPECT_FLOAT_EQ(t.position.x, 1000.0f);

    status(2, 1600.0f, 500.0f, 0.0f, 0.0f);  // 600 units on: eased, not snapped
    trackFreighter(&client_, 0.05f);
    EXPECT_GT(t.position.x, 1000.0f);
    EXPECT_LT(t.position.x, 1600.0f);
    EXPECT_NEAR(t.position.x, 1000.0f + 600.0f * (1.0f - std::exp(-0.6f)), 0.01f);

    status(3, 5000.0f, 500.0f, 0.0f, 0.0f);  // beyond 900 units: snapped
    trackFreighter(&client_, 0.0f);
    EXPECT_FLOAT_EQ(t.position.x, 5000.0f);
}

TEST_F(FreighterTracking, FollowsAStatusAheadAlongItsVelocityAndTurnsOnlyWhileMoving) {
    status(1, 0.0f, 0.0f, 0.0f, 1.0f);  // too slow to turn
    trackFreighter(&client_, 0.1f);
    EXPECT_FLOAT_EQ(client_.freighterTrack.heading, 0.0f);

    status(2, 0.0f, 0.0f, 0.0f, 100.0f);  // due "down" the screen at 100 a second
    for (int i = 0; i < 10; ++i)
        trackFreighter(&client_, 0.1f);
    const FreighterTrack& t = client_.freighterTrack;
    // The status is led at most 0.25 s: the track settles near 25 units on, not 100.
    EXPECT_GT(t.position.y, 15.0f);
    EXPECT_LT(t.position.y, 30.0f);
    // The heading turns toward the motion (a quarter turn away) at most 1.2 radians a second,
    // so after one second it is still on its way.
    EXPECT_NEAR(t.heading, 1.2f, 1e-3f);
    for (int i = 0; i < 10; ++i)
        trackFreighter(&client_, 0.1f);
    EXPECT_NEAR(t.heading, std::atan2(1.0f, 0.0f), 1e-3f);
}

TEST_F(FreighterTracking, NothingOutsideAnEscortOrWithoutAStatus) {
    trackFreighter(&client_, 0.1f);
    EXPECT_FALSE(client_.freighterTrack.valid);
    client_.escortMode = 0;
    status(1, 10.0f, 10.0f, 0.0f, 0.0f);
    trackFreighter(&client_, 0.1f);
    EXPECT_FALSE(client_.freighterTrack.valid);
}

}  // namespace
}  // namespace halcyra
