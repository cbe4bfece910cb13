/*
 * Checks how a sudden change of the own ship's pose is hidden from view. reconcileOwnShipPosition
 * takes the previous pose, compares it with entity 0 and stores the difference in
 * client.poseCorrection, or clears that when the jump is too large. decayCorrectionOffset then
 * shrinks the stored offset frame by frame until it is zero. Both also drop an offset that would
 * show the ship inside an obstacle. The tests place entity 0 or the correction directly and run no
 * whole frame.
 */
#include "sim/flight/own_ship_reconciliation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "sim/flight/pose_correction.h"
#include "sim/simulation.h"
#include "tests/sim_flight/flight_fixtures.h"

namespace halcyra {
namespace {

using testing::FlightWorld;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// One change of pose on top of a correction that may still be running. For rows that are not kept,
// the expected correction is ignored and a cleared one is wanted.
struct ReconcileCase {
    const char* name;
    PoseCorrection before;
    WorldPoint jump;      // current position minus the previous one
    WorldPoint velocity;  // current velocity minus the previous one
    float previousAngle;
    float currentAngle;
    bool kept;
    PoseCorrection expected;  // when kept
};

// The new correction is the old one minus the jump, so the ship is first drawn where it was: a
// jump of 10 gives -10. The limit applies to the sum: -90 minus 20 is -110 and snaps, while 90
// minus 20 leaves 70 and eases. Angles take the short way round: 3.1 minus -3.1 is 6.2, less a
// full turn -0.0831853.
TEST(Reconciliation, SnapOrEaseByTheJump) {
    const std::vector<ReconcileCase> cases = {
        {"10 Rz along x is shown where it was", {}, {10, 0}, {0, 0}, 0, 0, true, {-10, 0, 0, 0, 0}},
        {"velocity change moves into the rate",
         {},
         {0, 0},
         {20, -5},
         0,
         0,
         true,
         {0, 0, 0, -20, 5}},
        {"96 Rz exactly still eases", {}, {96, 0}, {0, 0}, 0, 0, true, {-96, 0, 0, 0, 0}},
        {"100 Rz snaps", {}, {100, 0}, {0, 0}, 0, 0, false, {}},
        {"190 Rz/s snaps", {}, {0, 0}, {190, 0}, 0, 0, false, {}},
        {"0.6 rad snaps", {}, {0, 0}, {0, 0}, 0, 0.6f, false, {}},
        {"heading across pi is a small turn",
         {},
         {0, 0},
         {0, 0},
         3.1f,
         -3.1f,
         true,
         {0, 0, -0.0831853f, 0, 0}},
        {"20 Rz onto a decaying 90 Rz exceeds the limit",
         {-90, 0, 0, 0, 0},
         {20, 0},
         {0, 0},
         0,
         0,
         false,
         {}},
        {"20 Rz against a decaying 90 Rz shrinks it",
         {90, 0, 0, 0, 0},
         {20, 0},
         {0, 0},
         0,
         0,
         true,
         {70, 0, 0, 0, 0}},
        {"a position that is not a number clears",
         {-5, 0, 0, 0, 0},
         {kNan, 0},
         {0, 0},
         0,
         0,
         false,
         {}},
        {"a heading that is not a number clears",
         {-5, 0, 0, 0, 0},
         {0, 0},
         {0, 0},
         0,
         kNan,
         false,
         {}},
    };
    for (const ReconcileCase& c : cases) {
        FlightWorld world;
        GameClient& client = world.client;
        ZoneEntity& own = client.entities[0];
        // The previous pose is fixed at (100, -50) with velocity (10, 0), so the jump of the row
        // is the whole difference. A NaN in the row reaches the entity through this sum.
        own.x = 100 + c.jump.x;
        own.y = -50 + c.jump.y;
        own.vx = 10 + c.velocity.x;
        own.vy = c.velocity.y;
        own.angle = c.currentAngle;
        client.poseCorrection = c.before;
        reconcileOwnShipPosition(&client, {100, -50}, {10, 0}, c.previousAngle);
        const PoseCorrection& got = client.poseCorrection;
        // A snap resets the velocity and angle parts too, along with whatever was left from
        // before.
        const PoseCorrection want = c.kept ? c.expected : PoseCorrection{};
        EXPECT_NEAR(got.x, want.x, 1e-3f) << c.name;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << c.name;
        EXPECT_NEAR(got.angle, want.angle, 1e-5f) << c.name;
        EXPECT_NEAR(got.vx, want.vx, 1e-3f) << c.name;
        EXPECT_NEAR(got.vy, want.vy, 1e-3f) << c.name;
    }
}

// The jump of 40 is below the 96 that still eases, so size alone would keep it. But an offset of
// -40 would draw the ship at the centre of the rock.
TEST(Reconciliation, LargeOffsetShownInsideAnObstacleIsDropped) {
    FlightWorld world;
    world.rock(-40, 0, 30);
    GameClient& client = world.client;
    client.entities[0].x = 0;
    reconcileOwnShipPosition(&client, {-40, 0}, {0, 0}, 0);
    EXPECT_EQ(client.poseCorrection.x, 0.0f);
}

// 78 frames at 1/60 s are 1.3 s. The count is tied to the decay's constants and to this frame
// time, so tuning either one moves it.
TEST(CorrectionDecay, TenRzSettlesAtTheSeventyEighthFrame) {
    FlightWorld world;
    GameClient& client = world.client;
    client.poseCorrection.x = -10;
    int settledAt = 0;
    for (int frame = 1; frame <= 200 && settledAt == 0; ++frame) {
        decayCorrectionOffset(&client, 1.0f / 60.0f);
        EXPECT_LE(client.poseCorrection.x, 0.0f) << "no overshoot at frame " << frame;
        // Position and rate must both be exactly zero, as a remaining rate would move the offset
        // again. If that does not happen within 200 frames, settledAt stays 0 and the test fails.
        if (client.poseCorrection.x == 0 && client.poseCorrection.vx == 0) settledAt = frame;
    }
    EXPECT_EQ(settledAt, 78);
}

struct DecayTimeCase {
    const char* name;
    float dt;
    bool eased;
};

// For a refused time the offset must not shrink. Position and angle are checked apart because both
// have to follow the same rule.
TEST(CorrectionDecay, OnlyPositiveFiniteTimesEase) {
    const std::vector<DecayTimeCase> cases = {
        {"a 60 Hz frame eases", 1.0f / 60.0f, true},
        {"a zero frame does not", 0, false},
        {"a negative frame does not", -1, false},
        {"a NaN frame does not", kNan, false},
        {"an infinite frame does not", std::numeric_limits<float>::infinity(), false},
    };
    for (const DecayTimeCase& c : cases) {
        FlightWorld world;
        world.client.poseCorrection = {5, 0, 0.2f, 0, 0};
        decayCorrectionOffset(&world.client, c.dt);
        EXPECT_EQ(world.client.poseCorrection.x < 5, c.eased) << c.name;
        EXPECT_EQ(world.client.poseCorrection.angle < 0.2f, c.eased) << c.name;
    }
}

// A time of 0 eases nothing, as the table above shows, so the offset can only vanish here through
// the obstacle check, which therefore must not depend on the frame time.
TEST(CorrectionDecay, OffsetOverAnAsteroidIsDroppedEvenWithoutTime) {
    FlightWorld world;
    world.rock(40, 0, 30);
    world.client.poseCorrection.x = 40;
    decayCorrectionOffset(&world.client, 0);
    EXPECT_EQ(world.client.poseCorrection.x, 0.0f);
}

TEST(CorrectionDecay, ClearDropsAllFive) {
    FlightWorld world;
    world.client.poseCorrection = {1, 2, 0.3f, 4, 5};
    clearCorrectionOffset(&world.client);
    const PoseCorrection& c = world.client.poseCorrection;
    // The starting values are all positive, so a field left over could not be cancelled by another
    // in the sum.
    EXPECT_EQ(c.x + c.y + c.angle + c.vx + c.vy, 0.0f);
}

}  // namespace
}  // namespace halcyra
