/*
 * These tests check the parts that turn an autopilot mode into a control word, mostly by calling
 * them directly with plain numbers. computeAutopilotSteering yields a heading, a throttle and an
 * arrival flag, steerAroundObstacles may then change that steering to avoid rocks, and
 * encodeSteerWord packs a throttle into the word. The last test covers allStop, which puts the
 * autopilot state back to its resting values.
 */
#include "sim/flight/flight_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/sim_flight/flight_fixtures.h"

namespace halcyra {
namespace {

using testing::FlightWorld;

struct WordCase {
    const char* name;
    float throttle;
    bool heading;
    FlightControlBits expected;
};

TEST(FlightWord, ThrottleRoundsToSixtyThreeSteps) {
    // The throttle is limited to 0 to 1, multiplied by 63 and shifted left by ten. 0.5 gives 31.5,
    // which rounds to 32, or 0x8000. 0.0079 gives 0.498, which rounds to 0 and becomes the brake.
    // The low part is 0x104, or 0x304 with a heading target. NaN needs its own row because it
    // fails every ordered comparison, so a plain range limit can let it through.
    const std::vector<WordCase> cases = {
        {"half throttle rounds 31.5 away from zero", 0.5f, false, 0x8104},
        {"half throttle with a heading target", 0.5f, true, 0x8304},
        {"throttle 0 is the brake", 0, false, kBrakeWord},
        {"full throttle", 1, false, (63u << 10) | 0x104},
        {"above full is full", 7, true, (63u << 10) | 0x304},
        {"below half a step is no thrust", 0.0079f, false, kBrakeWord},
        {"negative throttle is the brake", -1, false, kBrakeWord},
        {"NaN throttle is the brake", std::nanf(""), false, kBrakeWord},
    };
    for (const WordCase& c : cases) {
        const FlightControlBits w = encodeSteerWord(c.throttle, c.heading);
        EXPECT_EQ(w, c.expected) << c.name;
        // The largest word is 63 << 10 plus 0x304, which is 0xFF04, so bit 17 and those above it
        // stay clear.
        EXPECT_LT(w, 0x20000u) << c.name;
    }
}

// The offset is the target's position relative to the ship. direction matters for orbits, where +1
// and -1 choose the side, and the last three fields are the expected results.
struct SteeringCase {
    const char* name;
    NavMode mode;
    WorldPoint offset;
    WorldPoint ownVelocity;
    WorldPoint targetVelocity;
    float range;
    float stopDistance;
    int direction;
    float heading;
    float throttle;
    uint8_t arrived;
};

TEST(AutopilotSteering, EachModeSteersByItsLaw) {
    // The expected throttles are speeds divided by this top speed, and the braking speeds use this
    // acceleration: a gap of 50 gives sqrt(2 * 100 * 50) = 100, which is half throttle.
    const float top = 200;
    const float accel = 100;
    // To lead a target, its velocity is added to the closing speed along the line of sight, so the
    // expected heading is atan2(50, sqrt(2 * 100 * 700)). The waypoint rows subtract 0.65 s of the
    // ship's own motion from the offset. At speed 2 that leaves 10 - 1.3 ahead. At speed 20 it
    // gives 3 - 13 = -10, so the heading turns to half a turn, and the ship is too fast to count
    // as arrived.
    const std::vector<SteeringCase> cases = {
        {"approach far away: full throttle straight at it",
         NavApproach,
         {1000, 0},
         {0, 0},
         {0, 0},
         300,
         0,
         1,
         0,
         1,
         0},
        {"approach leads a moving target",
         NavApproach,
         {1000, 0},
         {0, 0},
         {0, 50},
         300,
         0,
         1,
         std::atan2(50.0f, std::sqrt(200.0f * 700.0f)),
         1,
         0},
        {"approach brakes near the standoff: sqrt(2 a gap)",
         NavApproach,
         {350, 0},
         {0, 0},
         {0, 0},
         300,
         0,
         1,
         0,
         100.0f / 200.0f,
         0},
        {"approach inside the standoff has arrived and wants no motion",
         NavApproach,
         {0, 250},
         {0, 0},
         {0, 0},
         300,
         0,
         1,
         0,
         0,
         1},
        {"orbit at range goes tangential, clockwise for +1",
         NavOrbit,
         {300, 0},
         {0, 0},
         {0, 0},
         300,
         0,
         1,
         -kHalfTurn / 2,
         0.8f,
         0},
        {"orbit the other way",
         NavOrbit,
         {300, 0},
         {0, 0},
         {0, 0},
         300,
         0,
         -1,
         kHalfTurn / 2,
         0.8f,
         0},
        {"escape keeps the nose at full throttle",
         NavEscapeCombat,
         {100, 100},
         {0, 0},
         {0, 0},
         0,
         40,
         1,
         0.3f,
         1,
         0},
        {"cruise heads along the offset",
         NavCruise,
         {0, -10000},
         {0, 0},
         {0, 0},
         0,
         40,
         1,
         -kHalfTurn / 2,
         1,
         0},
        {"waypoint on the spot and slow has arrived",
         NavWaypoint,
         {10, 0},
         {2, 0},
         {0, 0},
         0,
         0,
         1,
         std::atan2(0.0f, 10.0f - 1.3f),
         std::sqrt(2000.0f) / 200.0f,
         1},
        {"waypoint within 4 Rz: throttle 0",
         NavWaypoint,
         {3, 0},
         {20, 0},
         {0, 0},
         0,
         0,
         1,
         kHalfTurn,
         0,
         0},
        {"follow a slow target stations on the line of sight",
         NavFollow,
         {500, 0},
         {0, 0},
         {2, 0},
         300,
         0,
         1,
         0,
         87.1f / 200.0f,
         0},
        {"follow at the station point holds the nose",
         NavFollow,
         {300, 0},
         {0, 0},
         {0, 0},
         300,
         0,
         1,
         0.3f,
         0,
         0},
    };
    for (const SteeringCase& c : cases) {
        // The own heading is 0.3 in every case, so an expected heading of 0.3 means the mode keeps
        // the nose where it is.
        const AutopilotSteering s =
            computeAutopilotSteering(c.mode, c.offset, c.ownVelocity, 0.3f, c.range, c.stopDistance,
                                     top, 2, c.targetVelocity, accel, c.direction);
        EXPECT_NEAR(s.heading, c.heading, 1e-4f) << c.name;
        EXPECT_NEAR(s.throttle, c.throttle, 1e-4f) << c.name;
        EXPECT_EQ(s.arrived, c.arrived) << c.name;
    }
}

TEST(RouteCheck, DetoursAroundARockAndGivesUpWhenBoxedIn) {
    FlightWorld world;
    world.rock(120, 0, 40);
    RouteProbe probe{&world.client, {0, 0}, 30, 0};
    // The check looks 200 ahead and the rock stands at 120, so it blocks heading 0 but not the
    // opposite one.
    EXPECT_FALSE(isHeadingClear(probe, 0, 200));
    EXPECT_TRUE(isHeadingClear(probe, kHalfTurn, 200));

    AvoidanceState state;
    AutopilotSteering steering{0, 1, 0};
    // The steering is changed in place: it goes in pointing at the rock and comes out with the
    // detour heading, which the check below tests against the same probe.
    EXPECT_TRUE(steerAroundObstacles(state, steering, 50, 1.0f / 60.0f, 200, probe));
    EXPECT_EQ(state.detouring, 1);
    EXPECT_TRUE(isHeadingClear(probe, steering.heading, 200));

    // Rocks on every side: no heading, throttle 0, and after 3 s no route.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kFullTurn / 8;
        // Eight centres 90 from the origin are about 69 apart, less than two radii of 45, so the
        // ring is closed. The first rock is still there too.
        world.rock(90 * std::cos(a), 90 * std::sin(a), 45);
    }
    // A new state is needed, since the old one is in the middle of a detour.
    AvoidanceState boxed;
    bool route = true;
    int frames = 0;
    while (route && frames < 400) {
        // The steering is built again for each frame because the call overwrites it. Reusing it
        // would feed the zero throttle back in as the wish.
        AutopilotSteering s{0, 1, 0};
        // The result stays true while the search is still within its time, even though no heading
        // is clear, and turns false when about 3 s have passed.
        route = steerAroundObstacles(boxed, s, 0, 0.1f, 200, probe);
        EXPECT_EQ(s.throttle, 0.0f);
        ++frames;
    }
    EXPECT_FALSE(route);
    EXPECT_NEAR(frames, 30, 1) << "about 3 s of 0.1 s frames";
}

TEST(Autopilot, AllStopResetsTheModeAndNotifies) {
    FlightWorld world;
    AutopilotState& a = world.client.autopilot;
    // Each field gets a value that differs from its resting one, so that a field the reset misses
    // shows up.
    a.mode = NavOrbit;
    a.target = {77, 1};
    a.cruiseThrottle = 0.6f;
    a.gateId = 5;
    a.arrivalDistance = 12;
    allStop(&world.client, true);
    EXPECT_EQ(a.mode, NavAllStop);
    EXPECT_EQ(a.target.id, 0u);
    EXPECT_EQ(a.cruiseThrottle, 0.0f);
    EXPECT_EQ(a.gateId, 0u);
    // Not everything returns to zero: the arrival distance goes back to 40, and the heading target
    // to -1, since 0 would be a real heading along +x.
    EXPECT_EQ(a.arrivalDistance, 40.0f);
    EXPECT_EQ(a.headingTarget, -1.0f);
    EXPECT_EQ(world.client.noticeText, "ALL STOP");
}

}  // namespace
}  // namespace halcyra
