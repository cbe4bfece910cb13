/*
 * Drives stepMachinePilots one rule at a time: when a pilot starts, keeps and gives up a chase,
 * how it steers, brakes, evades and damps its speed, and how it comes back after death. Cases put
 * raiders into slots 1 to 18 around the own ship in slot 0 and fix goal, speed or chase state by
 * hand so that one rule decides the outcome. A chase has two stages in the entity: pursuitState
 * with a running reactionDelay first, then engaged once the delay is spent.
 */
#include "sim/combat/machine_pilots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "frame_fixture.h"
#include "sim/combat/gun_shots.h"
#include "sim/zones/world_random.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

// Short enough that a pilot hardly moves from its set-up distance in one step, which the cases
// placed right at a limit rely on.
constexpr float kFrame = 1.0f / 60;

// A pilot already pursuing with its reaction delay spent.
void engage(ZoneEntity& e) {
    e.engaged = 1;
    e.pursuitState = 1;
    e.reactionDelay = 0;
}

// A pilot far from its wander point, so roaming never draws a new one during the test.
void aimWander(ZoneEntity& e, float x, float y) {
    e.wanderX = x;
    e.wanderY = y;
    // No test using this helper steps for anywhere near 100 s; the longest runs about 2 s.
    e.wanderTimer = 100;
}

void addRock(GameClient& client, float x, float y, float radius) {
    WorldObstacle rock;
    rock.x = x;
    rock.y = y;
    rock.radius = radius;
    rock.active = 1;
    client.obstacles.push_back(rock);
}

// Everything the step may write.
bool sameFlightState(const ZoneEntity& a, const ZoneEntity& b) {
    // The values are compared exactly, without a tolerance. A field that the step starts to write
    // has to be added here, or the test below would not notice it changing.
    auto fields = [](const ZoneEntity& e) {
        return std::tie(e.x, e.y, e.vx, e.vy, e.angle, e.shields, e.hull, e.capacitor, e.hitTimer,
                        e.alive, e.thrust, e.reverse, e.boost, e.wanderX, e.wanderY, e.wanderTimer,
                        e.engaged, e.evadeTimer, e.pursuitState, e.reactionDelay, e.weaponCooldown);
    };
    return fields(a) == fields(b);
}

// Slots 1 to 3 are set up so that an ordinary step would change them: one pilot is engaged, one
// drifts at 60, and the dead one has 0.001 s left, less than a frame, before it comes back.
TEST(MachinePilots, OnlineOrInTheWreckageFieldNoSlotChanges) {
    struct Case {
        const char* name;
        uint8_t online;
        uint8_t wreckageField;
    };
    const Case cases[] = {{"online", 1, 0}, {"wreckage field", 0, 1}, {"both", 1, 1}};
    for (const Case& c : cases) {
        FrameWorld w;
        w.client.networkStarted = c.online;
        w.client.inAlienWreckageField = c.wreckageField;
        engage(w.raider(1, 300, 0));
        w.raider(2, 900, 40).vx = 60;
        ZoneEntity& dead = w.raider(3, 0, 500);
        dead.alive = 0;
        dead.hitTimer = 0.001f;
        const auto before = w.client.entities;
        stepMachinePilots(&w.client, kFrame);
        for (size_t slot = 1; slot <= 18; ++slot)
            EXPECT_TRUE(sameFlightState(before[slot], w.client.entities[slot]))
                << c.name << " slot " << slot;
    }
}

// An ordinary pilot starts its delay under 850 and gives up beyond 1200; the elite has 1000 and
// 1400. Between the two limits the earlier state decides: an engaged pilot at 1100 stays engaged,
// while a calm one at 900 stays calm.
TEST(MachinePilots, PursuitStartsAndEndsAtTheClassDistances) {
    struct Case {
        const char* name;
        bool elite;
        bool wasEngaged;
        float distance;
        uint8_t pursuit;  // pursuit state after the frame
        uint8_t engaged;  // engaged after the frame
    };
    const Case cases[] = {
        {"900 stays calm", false, false, 900, 0, 0},
        {"850 stays calm", false, false, 850, 0, 0},
        {"849 starts the delay", false, false, 849, 1, 0},
        {"engaged at 1100 stays", false, true, 1100, 1, 1},
        {"engaged at 1200 stays", false, true, 1200, 1, 1},
        {"engaged at 1201 gives up", false, true, 1201, 0, 0},
        {"elite 999 starts the delay", true, false, 999, 1, 0},
        {"elite 1000 stays calm", true, false, 1000, 0, 0},
        {"elite engaged at 1399 stays", true, true, 1399, 1, 1},
        {"elite engaged at 1401 gives up", true, true, 1401, 0, 0},
    };
    for (const Case& c : cases) {
        FrameWorld w;
        ZoneEntity& e = w.raider(1, c.distance, 0);
        e.elite = c.elite ? 1 : 0;
        aimWander(e, c.distance + 500, 0);
        if (c.wasEngaged) engage(e);
        stepMachinePilots(&w.client, kFrame);
        EXPECT_EQ(e.pursuitState, c.pursuit) << c.name;
        EXPECT_EQ(e.engaged, c.engaged) << c.name;
        // The delay is drawn at random, so only its range can be checked.
        if (c.pursuit && !c.wasEngaged) {
            EXPECT_GE(e.reactionDelay, 0.4f) << c.name;
            EXPECT_LT(e.reactionDelay, 1.2f) << c.name;
        }
    }
}

// 500 is well inside the distance at which an engaged pilot would carry on, so the dead or docked
// own ship alone ends the chase.
TEST(MachinePilots, NobodyPursuesADeadOrDockedOwnShip) {
    for (const bool docked : {false, true}) {
        FrameWorld w;
        ZoneEntity& e = w.raider(1, 500, 0);
        engage(e);
        if (docked)
            w.client.docked = 1;
        else
            w.client.entities[0].alive = 0;
        stepMachinePilots(&w.client, kFrame);
        EXPECT_EQ(e.engaged, 0) << docked;
        EXPECT_EQ(e.pursuitState, 0) << docked;
    }
}

TEST(MachinePilots, PursuitWaitsOutTheReactionDelay) {
    FrameWorld w;
    ZoneEntity& e = w.raider(1, 800, 0);
    aimWander(e, 1300, 0);
    stepMachinePilots(&w.client, 0.1f);
    ASSERT_EQ(e.pursuitState, 1);
    // Counts the drawn delay down alongside the pilot's own timer. At 0.1 s a step, 0.4 to 1.2 s
    // come to 4 to 12 frames; the small margin below keeps rounding from deciding the last of
    // them.
    float left = e.reactionDelay;
    int frames = 0;
    while (e.engaged == 0 && frames < 20) {
        stepMachinePilots(&w.client, 0.1f);
        left -= 0.1f;
        ++frames;
        if (left > 1e-4f) {
            EXPECT_EQ(e.engaged, 0) << frames;
        }
    }
    EXPECT_EQ(e.engaged, 1);
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 12);
}

// An engaged pilot keeps its chase out to 1200, but one still waiting out its delay has to stay
// inside 850. Moving the own ship from 849 to 900 away therefore clears both the state and the
// delay.
TEST(MachinePilots, APendingPursuitBetweenTheDistancesIsDropped) {
    FrameWorld w;
    ZoneEntity& e = w.raider(1, 849, 0);
    aimWander(e, 1400, 0);
    stepMachinePilots(&w.client, kFrame);
    ASSERT_EQ(e.pursuitState, 1);
    w.client.entities[0].x = -51;  // now 900 away: neither start nor give-up distance
    stepMachinePilots(&w.client, kFrame);
    EXPECT_EQ(e.pursuitState, 0);
    EXPECT_EQ(e.engaged, 0);
    EXPECT_EQ(e.reactionDelay, 0.0f);
}

// The elite keeps its distance: it brakes under 620, coasts from 620 to 850 and thrusts beyond. An
// ordinary pilot has no such band and thrusts at 600 too.
TEST(MachinePilots, DriveFlagsOfAnEngagedPilotByDistance) {
    struct Case {
        const char* name;
        bool elite;
        float distance;
        uint8_t thrust;
        uint8_t reverse;
    };
    const Case cases[] = {
        {"elite inside the hold-off brakes", true, 600, 0, 1},
        {"elite at 619 brakes", true, 619, 0, 1},
        {"elite at 620 coasts", true, 620, 0, 0},
        {"elite at 850 coasts", true, 850, 0, 0},
        {"elite beyond 850 closes in", true, 900, 1, 0},
        {"ordinary pilot always closes in", false, 600, 1, 0},
    };
    for (const Case& c : cases) {
        FrameWorld w;
        ZoneEntity& e = w.raider(1, c.distance, 0);
        e.elite = c.elite ? 1 : 0;
        e.angle = kHalfTurn;  // nose on the own ship
        e.vx = -20;
        aimWander(e, c.distance + 500, 0);
        engage(e);
        stepMachinePilots(&w.client, kFrame);
        EXPECT_EQ(e.thrust, c.thrust) << c.name;
        EXPECT_EQ(e.reverse, c.reverse) << c.name;
        EXPECT_EQ(e.boost, 0) << c.name;
        // Braking slows the approach, coasting only damps it, thrust speeds it up.
        const float damped = -20 * 0.99f;
        // The own ship lies toward negative x, so slowing down means a vx above -19.8 and speeding
        // up one below it.
        if (c.reverse) {
            EXPECT_GT(e.vx, damped) << c.name;
        } else if (c.thrust) {
            EXPECT_LT(e.vx, damped) << c.name;
        } else {
            EXPECT_NEAR(e.vx, damped, 1e-3f) << c.name;
        }
    }
}

TEST(MachinePilots, AllProbesBlockedBrakesAboveEighteenForward) {
    struct Case {
        const char* name;
        float forwardSpeed;
        uint8_t reverse;
    };
    const Case cases[] = {{"fast", 30, 1}, {"at 18", 18, 0}, {"slow", 10, 0}};
    for (const Case& c : cases) {
        FrameWorld w;
        ZoneEntity& e = w.raider(1, 2000, 0);  // far from the own ship: not engaged
        aimWander(e, 2000, 800);
        e.vx = c.forwardSpeed;
        // Its near edge is at 2010, just 10 ahead of the pilot, and it is wide enough to block the
        // side probes along with the front one.
        addRock(w.client, 2130, 0, 120);
        stepMachinePilots(&w.client, 0.001f);
        EXPECT_EQ(e.engaged, 0) << c.name;
        EXPECT_EQ(e.reverse, c.reverse) << c.name;
        // Not braking, it roams on toward its far wander point.
        EXPECT_EQ(e.thrust, c.reverse ? 0 : 1) << c.name;
        // The front probe is blocked: the harder damping.
        if (!c.reverse) {
            // 18 damps to 17.55 and 10 to 9.75; the 0.001 s step keeps the thrust's share within
            // the 0.05.
            EXPECT_NEAR(e.vx, c.forwardSpeed * 0.975f, 0.05f) << c.name;
        }
    }
}

TEST(MachinePilots, SteersAroundABlockedSideProbe) {
    struct Case {
        const char* name;
        float rockY;  // below the pilot's nose is its left probe (heading minus 0.68)
        float turnSign;
    };
    const Case cases[] = {{"left blocked turns right", -80, 1},
                          {"right blocked turns left", 80, -1}};
    for (const Case& c : cases) {
        FrameWorld w;
        ZoneEntity& e = w.raider(1, 2000, 0);
        aimWander(e, 2600 - 1, 0);  // straight ahead: no heading error of its own
        // A side probe taken 114.8 out at 0.68 off the nose ends about 89 ahead and 72 to the
        // side. A rock 80 to that side with radius 10 covers this end, 8 from its centre, and
        // leaves the other side free.
        addRock(w.client, 2000 + 114.8f * std::cos(0.68f), c.rockY, 10);
        stepMachinePilots(&w.client, kFrame);
        EXPECT_GT(e.angle * c.turnSign, 0.0f) << c.name;
    }
}

// Evasion begins under 360. Nose, own ship and wander point are lined up in one direction, so a
// turn can come from evasion alone.
TEST(MachinePilots, EvasionOnlyForEngagedOrdinaryPilotsClose) {
    struct Case {
        const char* name;
        size_t slot;  // the entity number's parity picks the side
        bool elite;
        bool engaged;
        float distance;
        bool evades;
        float side;
    };
    const Case cases[] = {
        {"odd number evades to the left of its goal", 1, false, true, 300, true, 1},
        {"even number evades the other way", 2, false, true, 300, true, -1},
        {"the elite never evades", 3, true, true, 300, false, 0},
        {"not engaged", 5, false, false, 300, false, 0},
        {"at 360", 7, false, true, 360, false, 0},
    };
    for (const Case& c : cases) {
        FrameWorld w;
        ZoneEntity& e = w.raider(c.slot, c.distance, 0);
        e.elite = c.elite ? 1 : 0;
        e.angle = kHalfTurn;
        aimWander(e, c.distance - 2000, 0);  // the wander point lies the same way
        if (c.engaged) engage(e);
        stepMachinePilots(&w.client, kFrame);
        if (!c.evades) {
            EXPECT_EQ(e.evadeTimer, 0.0f) << c.name;
            // The heading sits at half a turn, where a small turn can flip the sign of the angle;
            // wrapping the difference keeps it small.
            EXPECT_NEAR(wrapAngle(e.angle - kHalfTurn), 0.0f, 1e-5f) << c.name;
            continue;
        }
        EXPECT_GE(e.evadeTimer, 1.1f) << c.name;
        EXPECT_LT(e.evadeTimer, 1.7f) << c.name;
        EXPECT_GT(wrapAngle(e.angle - kHalfTurn) * c.side, 0.0f) << c.name;
    }
}

TEST(MachinePilots, RespawnDrawsXBeforeYAndIgnoresWhatIsThere) {
    FrameWorld w;
    w.client.rng.seed(77);
    // A second generator with the same seed foretells the place: the step's first two draws have
    // to be x and then y. A draw made before them, or a swapped order, moves the pilot elsewhere
    // and fails the exact comparison.
    GameClient replay;
    replay.rng.seed(77);
    const float x = randomFloat(&replay, -2600, 2600);
    const float y = randomFloat(&replay, -2600, 2600);
    // The own ship and a rock sit exactly where the pilot comes back.
    w.client.entities[0].x = x;
    w.client.entities[0].y = y;
    addRock(w.client, x, y, 80);
    ZoneEntity& e = w.raider(4, 100, 100);
    e.alive = 0;
    // For a dead pilot hitTimer is the wait before it returns; 0.05 s runs out within the 0.1 s
    // step.
    e.hitTimer = 0.05f;
    e.maxHull = 240;
    e.maxShields = 90;
    e.hull = -3;
    e.capacitor = 7;
    e.vx = 50;
    e.engaged = 1;
    stepMachinePilots(&w.client, 0.1f);
    EXPECT_EQ(e.alive, 1);
    EXPECT_EQ(e.x, x);
    EXPECT_EQ(e.y, y);
    EXPECT_EQ(e.vx, 0.0f);
    EXPECT_EQ(e.hull, 240.0f);
    EXPECT_EQ(e.shields, 90.0f);
    EXPECT_EQ(e.capacitor, 100.0f);
    EXPECT_EQ(e.engaged, 0);
    // The goal may lie over the seam, so the distance is measured the short way round. It is drawn
    // between 320 and 680, with 0.1 allowed for rounding.
    const WorldPoint toWander = wrappedDelta({x, y}, {e.wanderX, e.wanderY});
    const float wander = std::hypot(toWander.x, toWander.y);
    EXPECT_GE(wander, 319.9f);
    EXPECT_LT(wander, 680.1f);
    EXPECT_GE(e.wanderTimer, 4.0f);
    EXPECT_LT(e.wanderTimer, 8.0f);
}

// The wait goes from 1.0 to 0.75 s, and what is left of the last chase, drive flags, pursuit and
// delay, is cleared before the pilot returns.
TEST(MachinePilots, ADeadPilotWaitsOutItsTimerStill) {
    FrameWorld w;
    ZoneEntity& e = w.raider(2, 100, 100);
    e.alive = 0;
    e.hitTimer = 1.0f;
    e.thrust = 1;
    e.reverse = 1;
    e.boost = 1;
    e.pursuitState = 1;
    e.reactionDelay = 0.5f;
    stepMachinePilots(&w.client, 0.25f);
    EXPECT_EQ(e.alive, 0);
    EXPECT_FLOAT_EQ(e.hitTimer, 0.75f);
    EXPECT_EQ(e.x, 100.0f);
    EXPECT_EQ(e.thrust + e.reverse + e.boost + e.pursuitState, 0);
    EXPECT_EQ(e.reactionDelay, 0.0f);
}

// Damping is applied once a step whatever its length: 50 becomes 49.5 in the open and 48.75 with
// the front probe blocked, even when no time passes.
TEST(MachinePilots, ZeroFrameTimeStillDamps) {
    struct Case {
        const char* name;
        bool frontBlocked;
        float factor;
    };
    const Case cases[] = {{"open", false, 0.99f}, {"front probe blocked", true, 0.975f}};
    for (const Case& c : cases) {
        FrameWorld w;
        ZoneEntity& e = w.raider(1, 2000, 0);
        aimWander(e, 2000, 900);
        e.vx = 50;
        if (c.frontBlocked) {
            addRock(w.client, 2140, 0, 5);
        }
        stepMachinePilots(&w.client, 0);
        EXPECT_FLOAT_EQ(e.vx, 50 * c.factor) << c.name;
        EXPECT_EQ(e.vy, 0.0f) << c.name;
    }
}

TEST(MachinePilots, SpeedIsCappedBySizeAndFieldZones) {
    struct Case {
        const char* name;
        bool inField;
        float cap;
    };
    // s = 0.5 for scale 1: top speed 72.5; a level-100 field leaves 5% of it.
    const Case cases[] = {{"open space", false, 72.5f}, {"in a field", true, 0.05f * 72.5f}};
    for (const Case& c : cases) {
        FrameWorld w;
        ZoneEntity& e = w.raider(1, 2000, 0);
        aimWander(e, 2000, 900);
        e.vy = 400;
        if (c.inField) w.client.fieldZones.push_back({2000, 0, 100, 5, 5, 100});
        stepMachinePilots(&w.client, kFrame);
        EXPECT_NEAR(std::hypot(e.vx, e.vy), c.cap, 1e-3f) << c.name;
    }
}

TEST(MachinePilots, WarmFramesAllocateNothing) {
    FrameWorld w;
    // A fixed generator, and the shot list at its working size: a pilot's first shot in the zone
    // sizes that list once, which is not a steady frame's work.
    w.client.rng.seed(5);
    w.client.shots.reserve(kShotLimit);
    for (size_t slot = 1; slot <= 18; ++slot) {
        ZoneEntity& e = w.raider(slot, 120.0f * static_cast<float>(slot), 60.0f);
        e.elite = slot == 17 ? 1 : 0;
        if (slot % 5 == 0) {
            e.alive = 0;
            e.hitTimer = 0.5f;
        }
    }
    // The warm-up covers the return of the dead pilots: slots 5, 10 and 15 wait 0.5 s, about 30 of
    // these 60 frames. Lists that grow on first use can reach their size before the counting
    // starts.
    for (int i = 0; i < 60; ++i)
        stepMachinePilots(&w.client, kFrame);
    const int64_t before = testing::heapAllocations();
    for (int i = 0; i < 120; ++i)
        stepMachinePilots(&w.client, kFrame);
    EXPECT_EQ(testing::heapAllocations(), before);
}

}  // namespace
}  // namespace halcyra
