/*
 * Flies a ship through stepShipFlight, the flight step that advances a motion and an energy state
 * by one frame, and checks sub-steps, boost, steering, walls, charging, damaged input and
 * repeatability. The tests build a FlightWorld, which sets the shared zoneBounds, then pass their
 * own ShipMotion and ShipEnergy by reference, so each call starts from what the call before it
 * left. Single rules use plainPerformance, whose round numbers can be worked out by hand. The last
 * tests use stockPerformance with recorded input streams and compare results bit for bit.
 * chargeFromCapacitor is also tested alone, without a world.
 */
#include "sim/flight/flight_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/sim/geometry_fixtures.h"
#include "tests/sim_flight/flight_fixtures.h"

namespace halcyra {
namespace {

using testing::FlightWorld;
using testing::fullEnergy;
using testing::recordedInputs;
using testing::stateHash;
using testing::stockPerformance;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A ship whose top speeds are known: 100 Rz/s, 157.89 boosted, acceleration 120.
ShipPerformance plainPerformance() {
    // The zero recharge matters most: the capacitor cannot refill during a step, so the boost test
    // can read a drop as use and an unchanged value as no boost.
    ShipPerformance p;
    p.topSpeedBase = 200;
    p.capacitorRecharge = 0;
    p.hullRadius = 0;
    p.turnAcceleration = 0;
    p.turnRate = 3;
    return p;
}

// One frame time and speed along x, with the number of sub-steps the flight step must report. An
// expected 0 means the frame time was refused.
struct SubStepCase {
    const char* name;
    float dt;
    float speed;
    bool skipMotion;
    int32_t expected;
};

// The count is the larger of two needs. Time asks for 120 sub-steps a second, so 0.1 s gives 12
// and 1/60 s gives 2. Distance asks for one per 8 Rz, so 1200 Rz/s over 0.1 s is 120 Rz and gives
// 15. With skipMotion set, the same speed falls back to the 12 from time.
TEST(FlightSubSteps, CountFollowsTimeAndDistance) {
    const std::vector<SubStepCase> cases = {
        {"slow ship at the longest frame: 12 time steps", 0.1f, 0, false, 12},
        {"one 60 Hz frame: 2 time steps", 1.0f / 60.0f, 0, false, 2},
        {"fast ship: one sub-step per 8 Rz", 0.1f, 1200, false, 15},
        {"server steering skips the distance rule", 0.1f, 1200, true, 12},
        {"absurd server speed stays bounded", 0.1f, 1e30f, false, kMostFlightSubSteps},
        {"infinite server speed has no direction and is dropped", 0.1f, kInf, false, 12},
        {"zero frame is refused", 0, 0, false, 0},
        {"negative frame is refused", -0.01f, 0, false, 0},
        {"frame above 0.1 s is refused", 0.1001f, 0, false, 0},
        {"NaN frame is refused", kNan, 0, false, 0},
        {"infinite frame is refused", kInf, 0, false, 0},
    };
    for (const SubStepCase& c : cases) {
        FlightWorld world;
        ShipMotion m;
        m.vx = c.speed;
        ShipEnergy e = fullEnergy();
        const FlightStepResult r = stepShipFlight(m, e, plainPerformance(), 0, c.dt,
                                                  kOpenZoneBounds, &world.client, c.skipMotion);
        EXPECT_EQ(r.subSteps, c.expected) << c.name;
        // Checked for refused frames too: a NaN frame time must not leak into the position, and an
        // infinite starting speed must be gone after the step.
        EXPECT_TRUE(std::isfinite(m.x) && std::isfinite(m.vx)) << c.name;
    }
}

// One boost request, with the lock state and capacitor level before and after it. The last field
// is a lower bound, not an exact level.
struct BoostCase {
    const char* name;
    FlightControlBits word;
    float capacitor;  // of 100
    uint8_t lockedBefore;
    uint8_t lockedAfter;
    bool boosting;
    float capacitorAfterAtLeast;
};

// With kKeepBoostReserve the floor is 25 of 100 and a lock set there holds until the level is
// above 50. That gap stops boost from flickering on and off at the floor: at 40 a locked ship
// stays locked, at 51 it boosts again. Without the reserve bit the lock is cleared and the drain
// may go down to 0.
TEST(FlightBoost, LockKeepsTheReserve) {
    const FlightControlBits full = kSteerMode | kThrust | (63u << kThrottleShift);
    const std::vector<BoostCase> cases = {
        {"boost with reserve at 25 percent locks and keeps the floor",
         full | kBoost | kKeepBoostReserve, 25, 0, 1, false, 25},
        {"boost with reserve just above the floor drains down to it and locks",
         full | kBoost | kKeepBoostReserve, 25.1f, 0, 1, true, 25},
        {"locked at 40 percent stays locked and does not boost", full | kBoost | kKeepBoostReserve,
         40, 1, 1, false, 40},
        {"locked above 50 percent unlocks and boosts", full | kBoost | kKeepBoostReserve, 51, 1, 0,
         true, 25},
        {"boost without reserve clears the lock and may drain to 0", full | kBoost, 1, 1, 0, true,
         0},
        {"throttle 0 never boosts", kSteerMode | kBoost, 80, 0, 0, false, 80},
        {"manual boost ignores the lock", kThrust | kBoost | kKeepBoostReserve, 40, 1, 1, true, 25},
    };
    for (const BoostCase& c : cases) {
        FlightWorld world;
        ShipMotion m;
        m.boostLocked = c.lockedBefore;
        ShipEnergy e = fullEnergy();
        // Makes the levels in the table read as percent, since fullEnergy sets a capacity of 125.
        e.capacitorCapacity = 100;
        e.capacitor = c.capacitor;
        e.shields = 100;
        ShipPerformance p = plainPerformance();
        headingTarget(p) = 0;
        const FlightStepResult r =
            stepShipFlight(m, e, p, c.word, 1.0f / 60.0f, kOpenZoneBounds, &world.client, false);
        EXPECT_EQ(m.boostLocked, c.lockedAfter) << c.name;
        EXPECT_EQ(r.boosting != 0, c.boosting) << c.name;
        EXPECT_GE(e.capacitor, c.capacitorAfterAtLeast) << c.name;
        // Rows without boost need no upper check here: their lower bound equals the starting
        // level, so the bound above already catches a drain.
        if (c.boosting) {
            EXPECT_LT(e.capacitor, c.capacitor) << c.name;
        }
    }
}

// The target lies a quarter turn from the nose, so the ship has to slide sideways. Although the
// word holds kBoost and full throttle, the speed reached is the one computeShipTopSpeed gives for
// false, so boost adds nothing to lateral flight.
TEST(FlightSteer, LateralTargetWantsTheLateralTopSpeed) {
    FlightWorld world;
    ShipPerformance p = plainPerformance();
    p.turnRate = 0.0001f;  // keep the nose along +x
    headingTarget(p) = kHalfTurn / 2;
    ShipMotion m;
    ShipEnergy e = fullEnergy();
    const FlightControlBits word =
        kSteerMode | kThrust | kUseHeadingTarget | kBoost | (63u << kThrottleShift);
    // 300 frames are 5 s. At an acceleration of 120, 100 Rz/s takes under a second, so the speed
    // has long settled when it is checked.
    for (int i = 0; i < 300; ++i)
        stepShipFlight(m, e, p, word, 1.0f / 60.0f, kOpenZoneBounds, &world.client, false);
    EXPECT_NEAR(m.vy, computeShipTopSpeed(p, false), 0.01f);
    EXPECT_NEAR(m.vx, 0, 0.01f);
}

// At 120 Rz/s per second and 1/60 s a frame, braking takes 2 Rz/s off per frame: 100 becomes 98
// after the first step. The remaining 98 needs 49 frames, well inside the 120 that follow. The
// exact compare with 0 demands that the last step lands on zero and does not swing past it.
TEST(FlightSteer, BrakeWordStopsAtTheAccelerationLimit) {
    FlightWorld world;
    const ShipPerformance p = plainPerformance();
    ShipMotion m;
    m.vx = 100;
    ShipEnergy e = fullEnergy();
    const float dt = 1.0f / 60.0f;
    stepShipFlight(m, e, p, kBrakeWord, dt, kOpenZoneBounds, &world.client, false);
    EXPECT_NEAR(m.vx, 100 - computeShipAcceleration(p, false) * dt, 0.001f);
    for (int i = 0; i < 120; ++i)
        stepShipFlight(m, e, p, kBrakeWord, dt, kOpenZoneBounds, &world.client, false);
    EXPECT_EQ(m.vx, 0.0f);
    EXPECT_EQ(m.vy, 0.0f);
}

// A wall may stop only the axis that runs into it. The y component has to carry the ship on in the
// very frame in which x is reflected.
TEST(FlightMove, WallAlongXReflectsAndStillMovesAlongY) {
    FlightWorld world;
    world.client.terrainTiles.push_back(
        testing::tileFromRows(100, -1000, 50, std::vector<std::string>(40, "#")));
    ShipPerformance p = plainPerformance();
    ShipMotion m;
    m.vx = 90;
    m.vy = 30;
    ShipEnergy e = fullEnergy();
    // Empty shields alone would not do, because an armed ship tries to raise them again. Disarming
    // as well keeps the hit on the bare hull.
    e.shields = 0;
    p.shieldsArmed = 0;
    bool blocked = false;
    // Stops at the first blocked frame, so the checks compare the state just before the hit with
    // the one just after it. The step overwrites m, hence the copies taken first.
    for (int i = 0; i < 40 && !blocked; ++i) {
        const float vxBefore = m.vx;
        const float yBefore = m.y;
        const float xBefore = m.x;
        const FlightStepResult r =
            stepShipFlight(m, e, p, 0, 1.0f / 60.0f, kOpenZoneBounds, &world.client, false);
        if (r.blocked) {
            blocked = true;
            EXPECT_LT(m.vx, 0) << "the x component is reflected";
            EXPECT_LT(std::fabs(m.vx), vxBefore);
            EXPECT_GT(m.y, yBefore) << "the y move still happens";
            // The ship may be set back by at most 1 Rz, so a hit cannot throw it away from the
            // wall.
            EXPECT_GE(m.x, xBefore - 1.0f);
        }
    }
    // Without this the test would pass when the ship never met the wall, as the checks in the loop
    // would not have run.
    EXPECT_TRUE(blocked);
}

// The rock lies on the ship, so the first step reports the raise as blocked and leaves the shields
// at exactly 0. The same states are then stepped again with the rock gone, which shows that the
// wait ends by itself, with no new command.
TEST(FlightEnergy, ShieldRaiseWaitsForClearSpace) {
    FlightWorld world;
    world.rock(0, 0, 20);
    ShipPerformance p = stockPerformance();
    ShipMotion m;
    ShipEnergy e = fullEnergy();
    e.shields = 0;
    FlightStepResult r =
        stepShipFlight(m, e, p, 0, 1.0f / 60.0f, kOpenZoneBounds, &world.client, false);
    EXPECT_EQ(r.shieldRaiseBlocked, 1);
    EXPECT_EQ(e.shields, 0.0f);
    world.client.obstacles.clear();
    r = stepShipFlight(m, e, p, 0, 1.0f / 60.0f, kOpenZoneBounds, &world.client, false);
    EXPECT_EQ(r.shieldRaiseBlocked, 0);
    EXPECT_EQ(r.shieldsEngaged, 1);
    EXPECT_GT(e.shields, 0.0f);
}

// The rows are filled by position and nearly every member is a float, so a changed order here
// would compile and silently give the rows another meaning.
struct ChargeCase {
    const char* name;
    float pool, capacitor, target, rate, cost, reserve;
    float poolAfter, capacitorAfter;
};

// The call covers 0.1 s, so a rate of 10 allows 1 unit. The pool gains the least of that, the room
// left to the target and what the capacitor holds above the reserve: from 49.5 to a target of 50
// it gains 0.5, and so does 10.5 in the capacitor over a reserve of 10. An empty capacitor gives
// nothing even at cost 0, and a pool above its target is not pulled down.
TEST(FlightEnergy, ChargeFromCapacitorTakesTheSmallestLimit) {
    const std::vector<ChargeCase> cases = {
        {"rate limits", 0, 100, 50, 10, 1, 0, 1, 99},
        {"target limits", 49.5f, 100, 50, 10, 1, 0, 50, 99.5f},
        {"capacitor above the reserve limits", 0, 10.5f, 50, 10, 1, 10, 0.5f, 10},
        {"cost 0 takes no capacitor", 0, 0, 50, 10, 0, 0, 0, 0},
        {"cost 0 with capacitor charges at the rate", 0, 5, 50, 10, 0, 0, 1, 5},
        {"empty capacitor charges nothing", 0, 0, 50, 10, 2, 0, 0, 0},
        {"full pool charges nothing", 60, 100, 50, 10, 1, 0, 60, 100},
    };
    for (const ChargeCase& c : cases) {
        float pool = c.pool;
        float cap = c.capacitor;
        chargeFromCapacitor(pool, cap, c.target, c.rate, c.cost, c.reserve, 0.1f);
        EXPECT_FLOAT_EQ(pool, c.poolAfter) << c.name;
        EXPECT_FLOAT_EQ(cap, c.capacitorAfter) << c.name;
    }
}

// Hull and shields both start below capacity, so both have room to charge. With recharge at 0 the
// capacitor stays empty throughout the step, and neither may gain from it.
TEST(FlightEnergy, RepairPriorityWithEmptyCapacitorChargesNothing) {
    FlightWorld world;
    ShipPerformance p = stockPerformance();
    p.powerMode = PowerRepair;
    p.capacitorRecharge = 0;
    ShipMotion m;
    ShipEnergy e = fullEnergy();
    e.capacitor = 0;
    e.hull = 50;
    e.shields = 10;
    stepShipFlight(m, e, p, 0, 0.1f, kOpenZoneBounds, &world.client, false);
    EXPECT_EQ(e.hull, 50.0f);
    EXPECT_EQ(e.shields, 10.0f);
    EXPECT_EQ(e.capacitor, 0.0f);
}

// Fills the float fields of both states with one bad value. The finite ones matter as well:
// doubling -3e38 already overflows a float. Besides staying finite, x must end inside the zone and
// the angle within half a turn.
TEST(FlightBadInput, ServerPoseOfAnyNumbersStaysFinite) {
    const std::vector<float> bad = {kNan, kInf, -kInf, 1e30f, -3e38f, 5e9f};
    for (float v : bad) {
        FlightWorld world;
        world.rock(100, 100, 40);
        ShipMotion m{v, v, v, v, v, v, 7};
        ShipEnergy e{v, v, v, v, v, v, v};
        ShipPerformance p = stockPerformance();
        headingTarget(p) = v;
        // Just the words and frame times of the stream are used. The heading target stays at the
        // bad value for the whole run.
        const auto inputs = recordedInputs(200, 7);
        for (const auto& in : inputs) {
            stepShipFlight(m, e, p, in.word, in.dt, kOpenZoneBounds, &world.client, false);
        }
        for (float f : {m.x, m.y, m.vx, m.vy, m.angle, m.angularVelocity, e.shields, e.hull,
                        e.capacitor, e.hitTimer})
            EXPECT_TRUE(std::isfinite(f)) << "input " << v;
        EXPECT_LE(std::fabs(m.x), kOpenZoneBounds.halfExtentX) << "input " << v;
        EXPECT_LE(std::fabs(m.angle), kHalfTurn) << "input " << v;
    }
}

// The whole own-ship state after 10 000 recorded frames, among rocks. Every build type and the
// sanitizer build must produce these bits.
TEST(FlightDeterminism, RecordedFramesGiveOneHash) {
    // The hash depends on the seed, the frame count, the rocks, the stock performance and the
    // order in which stateHash folds its fields. Changing one of them changes the expected number
    // without flight being wrong.
    FlightWorld world;
    world.rock(300, 200, 60);
    world.rock(-500, 900, 90);
    world.rock(1400, -1200, 120);
    const ShipPerformance p = stockPerformance();
    ShipMotion m;
    ShipEnergy e = fullEnergy();
    uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& in : recordedInputs(10000, 20240917)) {
        ShipPerformance frame = p;
        headingTarget(frame) = in.headingTarget;
        stepShipFlight(m, e, frame, in.word, in.dt, kOpenZoneBounds, &world.client, false);
        // Chained over the frames, so a difference that later evens out still changes the result.
        h = stateHash(h, m, e);
    }
    // The message prints the hash that was reached, which is the value to compare between builds.
    EXPECT_EQ(h, 10734190243022404618ull) << h;
}

// Local flight records its inputs; a server pose from some frames ago, replayed through the same
// step with the inputs after it, lands on the locally flown state bit for bit.
TEST(FlightReplay, ServerPoseReplayedLandsOnLocalFlight) {
    FlightWorld world;
    world.rock(200, 40, 50);
    const ShipPerformance p = stockPerformance();
    const auto inputs = recordedInputs(600, 99);
    ShipMotion m;
    ShipEnergy e = fullEnergy();
    const size_t serverFrame = 480;
    ShipMotion serverMotion;
    ShipEnergy serverEnergy;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // Copied before input 480 is applied, so the replay has to begin with that same input and
        // runs 120 steps, up to 599. One frame earlier or later would apply an input twice or skip
        // one.
        if (i == serverFrame) {
            serverMotion = m;
            serverEnergy = e;
        }
        ShipPerformance frame = p;
        headingTarget(frame) = inputs[i].headingTarget;
        stepShipFlight(m, e, frame, inputs[i].word, inputs[i].dt, kOpenZoneBounds, &world.client,
                       false);
    }
    for (size_t i = serverFrame; i < inputs.size(); ++i) {
        ShipPerformance frame = p;
        headingTarget(frame) = inputs[i].headingTarget;
        stepShipFlight(serverMotion, serverEnergy, frame, inputs[i].word, inputs[i].dt,
                       kOpenZoneBounds, &world.client, false);
    }
    // The hash also covers boostLocked, which depends on earlier frames and so must travel with
    // the pose. The single compares after it show which value is off.
    EXPECT_EQ(stateHash(0, serverMotion, serverEnergy), stateHash(0, m, e));
    EXPECT_EQ(serverMotion.x, m.x);
    EXPECT_EQ(serverMotion.y, m.y);
    EXPECT_EQ(serverMotion.angle, m.angle);
}

}  // namespace
}  // namespace halcyra
